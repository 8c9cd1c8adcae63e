// The on-screen driving controls under a finger: the pedals hold their control while pressed,
// the wheel turns with a sideways pull and springs back.
#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/packages/vehicle_pedal.h"
#include "platform/packages/vehicle_settings.h"
#include "platform/packages/vehicle_steering_controls.h"
#include "platform/packages/vehicle_steering_wheel.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_tree.h"
#include "tests/testkit.h"

namespace bb::test {
namespace {

// The car here has no Rigidbody, so its FixedUpdate returns before it reads any input. Pedal tests
// therefore look at the held flags, and the wheel test calls ReadInput itself.
class VehicleControlsTest : public EngineTest {
  protected:
    VehicleControlsTest() {
        Screen::SetSize(1280, 720);
        events = std::make_unique<EventSystem>(*engine);
        // Neighbouring pedals have centres 200 apart and are 120 wide, which leaves a gap of 80,
        // so a press at one centre cannot land on another. The wheel's range of 100 replaces its
        // default of 150 and sets the numbers in the wheel test.
        Load(R"({ "scene": "T", "objects": [
            { "name": "Car", "tag": "PlayerVehicle", "components": [ { "type": "VehicleController" } ] },
            { "name": "C", "components": [ { "type": "Canvas" } ], "children": [
              )" +
             Control("Gas", 100, R"("VehiclePedal", "fields": { "control": "Gas" })") + "," +
             Control("Brake", 300, R"("VehiclePedal", "fields": { "control": "Brake" })") + "," +
             Control("Left", 500, R"("VehiclePedal", "fields": { "control": "Left" })") + "," +
             Control("Right", 700, R"("VehiclePedal", "fields": { "control": "Right" })") + "," +
             Control("Wheel", 1000, R"("VehicleSteeringWheel", "fields": { "range": 100 })") +
             R"( ] } ] })");
        Frames(1);
    }
    // `type` is pasted in raw after the "type" key, so it must bring its own quotes and may go on
    // with a "fields" object; the closing braces are added here.
    static std::string Control(const std::string& name, int x, const std::string& type) {
        return R"({ "name": ")" + name + R"(", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0],
                "anchoredPosition": [)" +
               std::to_string(x) + R"(, 100], "sizeDelta": [120, 120] } },
            { "type": "Image" }, { "type": )" +
               type + " } ] }";
    }
    Vector2 At(const std::string& name) { return ui::RectOf(Obj("C/" + name)).center(); }
    VehicleController& car() { return Get<VehicleController>("Car"); }
    // As a member of the derived fixture it is destroyed before the base fixture's own members.
    std::unique_ptr<EventSystem> events;
};

// The member pointers let one loop compare all four flags for each press, so a pedal that sets the
// wrong flag, or a second one, fails too.
TEST_F(VehicleControlsTest, EachPedalHoldsItsControlOnlyWhilePressed) {
    struct Case {
        const char* name;
        bool VehicleController::*held;
    } cases[] = {{"Gas", &VehicleController::gasHeld},
                 {"Brake", &VehicleController::brakeHeld},
                 {"Left", &VehicleController::leftHeld},
                 {"Right", &VehicleController::rightHeld}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 p = At(c.name);
        events->PointerDown(p.x, p.y);
        Frames(1);
        for (const Case& other : cases)
            EXPECT_EQ(car().*other.held, other.held == c.held) << other.name;
        events->PointerUp(p.x, p.y);
        Frames(1);
        EXPECT_FALSE(car().*c.held);
    }
}

TEST_F(VehicleControlsTest, PedalTakenOffTheScreenLetsGo) {
    const Vector2 p = At("Gas");
    events->PointerDown(p.x, p.y);
    Frames(1);
    ASSERT_TRUE(car().gasHeld);
    // No pointer-up is sent and no frame runs before the check, so the flag must already be
    // cleared by the time SetActive returns.
    Obj("C/Gas").SetActive(false);
    EXPECT_FALSE(car().gasHeld);
}

TEST_F(VehicleControlsTest, WheelTurnsWithASidewaysPullAndSpringsBack) {
    // Without this mode ReadInput would steer by the buttons and ignore the wheel's value.
    VehicleSettings::Instance().steeringWheel = true;
    const Vector2 p = At("Wheel");
    events->PointerDown(p.x, p.y);
    struct Case {
        float dx, turn;
    } cases[] = {{50, 0.5f}, {-30, -0.3f}, {400, 1}, {-400, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // Each offset counts from the press point, not from the previous move: -30 over a range of
        // 100 gives -0.3 even after the pull to 50. A pull of 400 is clamped to 1, and the 5
        // pixels of height must change nothing.
        events->PointerMove(p.x + c.dx, p.y + 5);
        Frames(1);
        car().ReadInput();
        EXPECT_NEAR(car().steer, c.turn, 1e-3);
    }
    // Let go at full left lock, so the 0 below can only come from the wheel springing back.
    events->PointerUp(p.x - 400, p.y);
    Frames(1);
    car().ReadInput();
    EXPECT_EQ(car().steer, 0);
}

// Only the chosen mode's steering is on the screen; a left button held as the mode changes to the
// wheel lets go.
TEST_F(VehicleControlsTest, TheScreenShowsTheSteeringOfTheChosenMode) {
    // Added in this test alone: under the default settings it would hide the wheel that another
    // test presses. The hint is left unset, which the component allows.
    auto& shown = Obj("C").AddComponent<VehicleSteeringControls>();
    shown.buttons = {&Obj("C/Left"), &Obj("C/Right")};
    shown.wheel = &Obj("C/Wheel");
    const Vector2 left = At("Left");
    // This finger is never lifted, so hiding the button is what has to release leftHeld.
    events->PointerDown(left.x, left.y);
    struct Case {
        const char* mode;
        bool tilt, wheel;
        bool buttonsShown, wheelShown;
    } cases[] = {{"buttons", false, false, true, false},
                 {"wheel", false, true, false, true},
                 {"tilt", true, false, false, false},
                 {"tilt and wheel", true, true, false, false},
                 {"buttons again", false, false, true, false}};
    // The rows build on each other in one scene, and the last one proves that hidden buttons come
    // back. The frame after each change is needed because the component applies the mode in its
    // Update.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        VehicleSettings::Instance().steerByTilt = c.tilt;
        VehicleSettings::Instance().steeringWheel = c.wheel;
        Frames(1);
        EXPECT_EQ(Obj("C/Left").activeSelf(), c.buttonsShown);
        EXPECT_EQ(Obj("C/Right").activeSelf(), c.buttonsShown);
        EXPECT_EQ(Obj("C/Wheel").activeSelf(), c.wheelShown);
        if (!c.buttonsShown) {
            EXPECT_FALSE(car().leftHeld);
        }
    }
    EXPECT_TRUE(Obj("C/Gas").activeSelf()) << "the pedals stay in every mode";
}

}  // namespace
}  // namespace bb::test
