// The objective panel's list: its items get the panel's picture, and it stays open until the
// panel is closed.
#include "level/control_objectives.h"

#include <gtest/gtest.h>

#include "level/level_test_fixture.h"
#include "platform/ui/image.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

using ControlObjectivesTest = LevelTest;

TEST_F(ControlObjectivesTest, KeepsTheListOpenWithThePanelsPicture) {
    Open();
    Frames(1);
    Get<Canvas>("HUD").SetEnabled(true);
    auto& panel = Obj("HUD/ObjectiveList").AddComponent<ControlObjectives>();
    panel.ObjectiveList = hud().ObjectiveList;
    panel.sp = Asset{"sprites/button.png"};
    Frames(1);
    Dropdown& list = *hud().ObjectiveList;
    ASSERT_TRUE(list.isExpanded());
    EXPECT_EQ(Get<Image>("HUD/ObjectiveList/Template/Item/Item Background").sprite.path,
              "sprites/button.png");
    ASSERT_TRUE(list.listObject());
    EXPECT_EQ(list.listObject()->transform().GetChild(0).GetComponent<Image>()->sprite.path,
              "sprites/button.png");

    list.SelectOption(1);  // a tap on an item closes the list ...
    EXPECT_FALSE(list.isExpanded());
    Frames(1);
    EXPECT_TRUE(list.isExpanded()) << "... and the next frame opens it again";

    panel.closeObjectivePopUp();
    EXPECT_FALSE(Active("HUD/ObjectiveList"));
}

}  // namespace
}  // namespace bb::test
