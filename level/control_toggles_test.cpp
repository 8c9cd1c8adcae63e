// The components that take the on-screen controls away, the button that hides another object
// and the pointer lock, on the small level scene played from OK on.
#include <gtest/gtest.h>

#include "level/level_test_fixture.h"
#include "platform/core/application.h"

namespace bb::test {
namespace {

class ControlTogglesTest : public LevelTest {
  protected:
    bool ControlsShown() { return Shown("PlayerControls") && Active("HUD/PauseButton"); }
};

// Switched on in the middle of play, each toggle takes the controls away. Shown again from
// elsewhere, they stay back only where the toggle acted once; the every-frame one has them gone
// again by the next frame.
TEST_F(ControlTogglesTest, TogglesTakeTheControlsAway) {
    struct Case {
        const char* type;
        bool backAfterShowing;
    } cases[] = {{"controloff", false}, {"offcontroll", true}, {"forbtnslidercheck", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        OpenWith(R"([{ "name": "Toggle", "active": false, "components": [{ "type": ")" +
                 std::string(c.type) + R"(" }] }])");
        ASSERT_TRUE(ControlsShown());
        Obj("Toggle").SetActive(true);
        Frames(1);
        EXPECT_FALSE(ControlsShown());
        hud().onshowcontrol();
        EXPECT_TRUE(ControlsShown());
        Frames(1);
        EXPECT_EQ(ControlsShown(), c.backAfterShowing);
        Obj("Toggle").SetActive(false);
        hud().onshowcontrol();
        Frames(1);
        EXPECT_TRUE(ControlsShown()) << "switched off, nothing keeps them away";
    }
}

// The tip's button takes the tip off the screen, and nothing else.
TEST_F(ControlTogglesTest, ButtonHidesItsObject) {
    OpenWith(R"([{ "name": "Tips", "components": [{ "type": "Canvas" }], "children": [
        { "id": "tip", "name": "Tip", "components": [
            { "type": "RectTransform", "fields": { "sizeDelta": [600, 100] } }, { "type": "Image" } ] },
        { "id": "gotit", "name": "GotIt", "components": [
            { "type": "RectTransform", "fields": { "anchoredPosition": [0, -200], "sizeDelta": [200, 80] } },
            { "type": "Image" }, { "type": "btnoff", "fields": { "btn": { "ref": "tip" } } },
            { "type": "Button", "fields": { "onClick": [
                { "target": "gotit", "component": "btnoff", "method": "btnofff" } ] } } ] } ] }])");
    Tap("Tips/GotIt");
    Frames(1);
    EXPECT_FALSE(Active("Tips/Tip"));
    EXPECT_TRUE(Active("Tips/GotIt"));
    EXPECT_TRUE(ControlsShown());
}

// The pointer goes when the lock starts and is held at the middle every frame, whatever let it
// go in between; switched off, or once the level is over, the lock gives the pointer back.
TEST_F(ControlTogglesTest, PointerLockHoldsUntilSwitchedOff) {
    OpenWith(
        R"([{ "name": "Lock", "active": false, "components": [{ "type": "CursorLockHide" }] }])");
    ASSERT_TRUE(Cursor::visible());
    Obj("Lock").SetActive(true);
    Frames(1);
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    Cursor::SetLockState(CursorLockMode::None);
    Frames(1);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);

    Obj("Lock").SetActive(false);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    Frames(1);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);

    Obj("Lock").SetActive(true);
    Frames(1);
    EXPECT_FALSE(Cursor::visible()) << "switched on again, it hides the pointer again";
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);

    game().onSuccess();
    Frames(1);
    EXPECT_TRUE(Cursor::visible()) << "the success popup is used by pointing";
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    Frames(1);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

}  // namespace
}  // namespace bb::test
