// UI as designers write it in scene files: the fixture that uses every UI component, and the
// errors a slip of the keyboard gives.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/application.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using test::FixtureDir;

class UiSceneTest : public test::EngineTest {
  protected:
    UiSceneTest() { Screen::SetSize(1280, 720); }
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(UiSceneTest, TheFixtureWithEveryComponentValidates) {
    std::ostringstream out;
    const int errors = ValidateScenes(FixtureDir() + "/ui/scenes", FixtureDir() + "/ui", out);
    EXPECT_EQ(errors, 0) << out.str();
    EXPECT_NE(out.str().find("1 scene files, 0 errors, 0 warnings"), std::string::npos)
        << out.str();
}

TEST_F(UiSceneTest, TheFixtureRunsAsWritten) {
    EventSystem events(*engine);
    Load(ReadFile(FixtureDir() + "/ui/scenes/UiAll.json"));
    Frames(1);
    EXPECT_FLOAT_EQ(Get<Image>("HUD/Panel/EnergyBar").fillAmount(), 1);
    EXPECT_EQ(Get<Text>("HUD/Panel/ObjectiveList/Label").text, "Find the car");

    // The button's two bound calls: the slider moves (and its own call empties half the bar),
    // and the objective list opens with the template's item style.
    EXPECT_TRUE(Pointer::Click(Obj("HUD/Panel/Go")));
    EXPECT_FLOAT_EQ(Get<Slider>("HUD/Panel/Volume").value(), 0.25f);
    EXPECT_FLOAT_EQ(Get<RectTransform>("HUD/Panel/Volume/Fill").anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(Get<Image>("HUD/Panel/EnergyBar").fillAmount(), 0.5f);
    ASSERT_TRUE(Get<Dropdown>("HUD/Panel/ObjectiveList").isExpanded());
    const std::string item = "HUD/Panel/ObjectiveList/Dropdown List/Item0";
    EXPECT_EQ(Get<Text>(item + "/Item Label").fontSize, 18);
    EXPECT_FLOAT_EQ(Get<Image>(item).color.b, 0.7f);
}

TEST_F(UiSceneTest, AMisspeltFieldNamesItsPath) {
    const std::string got =
        LoadErrors(R"({ "scene": "T", "objects": [ { "name": "Bar", "components": [
        { "type": "RectTransform" }, { "type": "Image", "fields": { "fillAmont": 0.5 } } ] } ] })");
    EXPECT_EQ(got.substr(0, got.find(" (expected")),
              "test.json: objects[0].components[1].fields.fillAmont: error: unknown field "
              "\"fillAmont\" of Image")
        << got;
}

}  // namespace
}  // namespace bb
