// The HUD popup manager: the HUD and control canvases, timed messages, the objective list and
// the control toggles that checkpoints and missions use.
#include "level/hud_popup_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "level/level_test_fixture.h"
#include "platform/packages/joystick.h"
#include "platform/packages/touch_input.h"
#include "platform/ui/rect_transform.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

using ::testing::ElementsAre;

class HudTest : public LevelTest {
  protected:
    // The level running on foot, the HUD up.
    void Running() {
        Open();
        Play();
    }
    Joystick& stick() { return Get<Joystick>("PlayerControls/Joystick"); }
    Vector2 knob() { return Get<RectTransform>("PlayerControls/Joystick/Knob").anchoredPosition; }
    // A finger held on the joystick's area, pushed right.
    void PushRight() {
        const ScreenRect area = ui::RectOf(Obj("PlayerControls/Joystick"));
        events->PointerDown(area.center().x, area.center().y);
        events->PointerMove(area.center().x + area.width, area.center().y);
        Frames(1);
    }
};

TEST_F(HudTest, StartsWithTheHudHiddenAndTheScreenUncovering) {
    Open();
    Frames(1);
    EXPECT_EQ(HUD_PopupManager::Instance.get(), &hud());
    EXPECT_FALSE(Shown("HUD"));
    EXPECT_FALSE(Shown("VehicleCanvas"));
    EXPECT_FALSE(Shown("PlayerControls"));
    ASSERT_TRUE(hud().fader) << "made from the template: the scene has none";
    EXPECT_EQ(hud().fader->gameObject().name(), "ScreenFader");
    ASSERT_FALSE(hud().fader->requests.empty());
    EXPECT_EQ(hud().fader->requests.front(), (FadeRequest{false, 1, 0}));
    EXPECT_FLOAT_EQ(hud().fader->coverAmount(), 1);
    Seconds(0.5);
    EXPECT_NEAR(hud().fader->coverAmount(), 0.5f, 1e-4);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(hud().fader->coverAmount(), 0);
}

TEST_F(HudTest, ThreeObjectivesFillTheListWithTheFirstSelected) {
    Open();
    Frames(1);
    hud().setObjectiveList({"one", "two", "three"}, 0);
    EXPECT_THAT(hud().ObjectiveList->options, ElementsAre("one", "two", "three"));
    EXPECT_EQ(hud().ObjectiveList->value(), 0);
    hud().setObjectiveList({"four", "five"}, 1);
    EXPECT_THAT(hud().ObjectiveList->options, ElementsAre("four", "five"));
    EXPECT_EQ(hud().ObjectiveList->value(), 1);
}

// A timed message hides after its time of game time; a pause holds it up. A second message
// shown before the first is up is hidden by the first one's pending hide.
TEST_F(HudTest, TimedMessages) {
    Running();
    hud().ShowMessage("you need to be in the vehicle", 2);
    EXPECT_TRUE(Active("HUD/Message"));
    EXPECT_EQ(Get<Text>("HUD/Message").text, "you need to be in the vehicle");
    Seconds(2 - 1.0 / 60);
    EXPECT_TRUE(Active("HUD/Message"));
    Frames(1);
    EXPECT_FALSE(Active("HUD/Message"));

    hud().ShowMessage("paused", 1);
    Time::timeScale = 0;
    Seconds(3);
    EXPECT_TRUE(Active("HUD/Message"));
    Time::timeScale = 1;
    Seconds(1);
    EXPECT_FALSE(Active("HUD/Message"));

    hud().ShowMessage("first", 2);
    Seconds(1);
    hud().ShowMessage("second", 2);
    Seconds(1);
    EXPECT_FALSE(Active("HUD/Message"));
    EXPECT_EQ(Get<Text>("HUD/Message").text, "second");

    hud().ShowMessage("text only");
    EXPECT_FALSE(Active("HUD/Message"));
    EXPECT_EQ(Get<Text>("HUD/Message").text, "text only");
}

// onShowHUD shows the canvas of the player's state and leaves the other and the pause button
// as they are.
TEST_F(HudTest, ShowingTheHudShowsOnlyTheControlsOfThePlayersState) {
    Running();
    hud().onhideControl();
    hud().onHideHUD();
    EXPECT_FALSE(Shown("HUD"));
    hud().onShowHUD();
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_TRUE(Shown("PlayerControls"));
    EXPECT_FALSE(Shown("VehicleCanvas"));
    EXPECT_FALSE(Active("HUD/PauseButton")) << "onShowHUD does not bring the pause button back";

    level().SetPlayerState(PlayerState::onRide);
    hud().onHideHUD();
    hud().onShowHUD();
    EXPECT_TRUE(Shown("VehicleCanvas"));
    EXPECT_FALSE(Shown("PlayerControls"));
}

// Taking the controls away recentres the joystick, so the monster stops; giving them back on
// foot unlocks it without moving the knob.
TEST_F(HudTest, TakingTheControlsAwayStopsTheJoystick) {
    Running();
    PushRight();
    ASSERT_GT(stick().input().x, 0.9f);
    ASSERT_GT(knob().x, 10);
    hud().onhideControl();
    EXPECT_FALSE(Active("HUD/PauseButton"));
    EXPECT_FALSE(Shown("PlayerControls"));
    EXPECT_FALSE(Shown("VehicleCanvas"));
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_TRUE(stick().lockInput);
    EXPECT_EQ(stick().input(), Vector2(0, 0));
    EXPECT_EQ(knob(), Vector2(0, 0));
    EXPECT_TRUE(TouchInput::simulateMouseWithTouches());

    TouchInput::Reset();
    Obj("PlayerControls").SetActive(false);
    hud().onshowcontrol();
    EXPECT_TRUE(Active("HUD/PauseButton"));
    EXPECT_TRUE(Shown("PlayerControls"));
    EXPECT_TRUE(Active("PlayerControls"));
    EXPECT_FALSE(stick().lockInput);
    EXPECT_EQ(knob(), Vector2(0, 0));
    EXPECT_TRUE(TouchInput::simulateMouseWithTouches());
}

// While riding, giving the controls back shows only the driving canvas: the pause button and
// the joystick wait for the next call made on foot.
TEST_F(HudTest, GivingTheControlsBackWhileRidingShowsOnlyTheDrivingCanvas) {
    Running();
    level().SetPlayerState(PlayerState::onRide);
    hud().onhideControl();
    hud().onshowcontrol();
    EXPECT_TRUE(Shown("VehicleCanvas"));
    EXPECT_FALSE(Active("HUD/PauseButton"));
    EXPECT_FALSE(Shown("PlayerControls"));
    EXPECT_TRUE(stick().lockInput);

    level().SetPlayerState(PlayerState::onFoot);
    hud().onshowcontrol();
    EXPECT_TRUE(Active("HUD/PauseButton"));
    EXPECT_FALSE(stick().lockInput);
}

TEST_F(HudTest, AStateWithoutControlsGetsNothingBack) {
    Running();
    hud().onhideControl();
    level().SetPlayerState(static_cast<PlayerState>(2));
    hud().onshowcontrol();
    EXPECT_FALSE(Shown("VehicleCanvas"));
    EXPECT_FALSE(Shown("PlayerControls"));
    EXPECT_TRUE(stick().lockInput);
}

}  // namespace
}  // namespace bb::test
