// The character panel and the steering popup: what each takes away and gives back, and the
// steering mode chosen in the popup felt in how the car turns.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "level/charactercanvon.h"
#include "level/level_test_fixture.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/packages/vehicle_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_tree.h"

namespace bb::test {
namespace {

// A button of `size` pixels at `pos` from the middle of the screen calling `component.method`
// on the object `target`.
std::string Press(const std::string& id, const std::string& pos, const std::string& target,
                  const std::string& component, const std::string& method) {
    return R"({ "id": ")" + id + R"(", "name": ")" + id + R"(", "components": [
        { "type": "RectTransform", "fields": { "anchoredPosition": )" +
           pos + R"(, "sizeDelta": [160, 80] } }, { "type": "Image" },
        { "type": "Button", "fields": { "onClick": [ { "target": ")" +
           target + R"(", "component": ")" + component + R"(", "method": ")" + method +
           R"(" } ] } } ] })";
}

class CharacterPanelTest : public LevelTest {
  protected:
    // The level scene with the panel's canvas added: a coin display, the button that opens
    // the panel and the panel with its select button; the rest is the level's HUD.
    void Open() {
        OpenWith(std::string("[") +
                 (
                     R"({ "id": "parade", "name": "Parade",
            "components": [ { "type": "Canvas" }, { "type": "charactercanvon", "fields": {
                "panel": { "ref": "panel" }, "popoupcanv": { "ref": "hud_pop" },
                "timee": { "ref": "hud_timer_panel" }, "pausebtn": { "ref": "hud_pause" },
                "taskk": { "ref": "hud_objectives" }, "myshopbtn": { "ref": "Costume" },
                "coinimage": { "ref": "coins" } } } ],
            "children": [
              { "id": "coins", "name": "Coins", "components": [ { "type": "RectTransform" } ] },
              )" + Press("Costume", "[400, 200]", "parade", "charactercanvon", "shopbtn") +
                     R"(,
              { "id": "panel", "name": "Panel", "active": false, "children": [ )" +
                     Press("Select", "[0, -200]", "parade", "charactercanvon", "slectbtnfn") +
                     " ] } ] }") +
                 "]");
    }
    bool ControlsShown() { return Shown("PlayerControls") && Active("HUD/PauseButton"); }
};

// Open, the panel stands alone over a stopped game; closed, everything is back but the time
// display, which stays away once the panel has been used.
TEST_F(CharacterPanelTest, PanelStopsTheGameAndClearsTheHudMeanwhile) {
    Open();
    Tap("Parade/Costume");
    EXPECT_TRUE(Active("Parade/Panel"));
    for (const char* gone : {"Parade/Coins", "Parade/Costume", "HUD/TimerPanel",
                             "HUD/ObjectiveList", "HUD/PauseButton", "PopCanvas"})
        EXPECT_FALSE(Active(gone)) << gone;
    EXPECT_FALSE(ControlsShown());
    EXPECT_EQ(Time::timeScale, 0);
    const float left = level().ObjectiveTimer;
    Frames(30);
    EXPECT_EQ(level().ObjectiveTimer, left) << "the level's clock stands while the panel is open";

    Tap("Parade/Panel/Select");
    EXPECT_FALSE(Active("Parade/Panel"));
    for (const char* back :
         {"Parade/Coins", "Parade/Costume", "HUD/ObjectiveList", "HUD/PauseButton", "PopCanvas"})
        EXPECT_TRUE(Active(back)) << back;
    EXPECT_FALSE(Active("HUD/TimerPanel"));
    EXPECT_TRUE(ControlsShown());
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(CharacterPanelTest, ClosingThePanelRunsTheGameEvenIfItWasPausedBefore) {
    Open();
    game().OnPause();
    ASSERT_EQ(Time::timeScale, 0);
    auto& panel = Get<brumbolt::charactercanvon>("Parade");
    panel.shopbtn();
    panel.slectbtnfn();
    EXPECT_EQ(Time::timeScale, 1);
}

// A floating car rolling straight on and the steering popup over it, its three choices each a
// button; the car steers with the keys, the on-screen buttons and the wheel as the mode says.
class SteeringPopupTest : public EngineTest {
  protected:
    SteeringPopupTest() {
        Screen::SetSize(1280, 720);
        events = std::make_unique<EventSystem>(*engine);
        Load(R"({ "scene": "T", "objects": [
            { "name": "Car", "tag": "PlayerVehicle", "components": [
                { "type": "BoxCollider", "fields": { "size": [2, 1, 4] } },
                { "type": "Rigidbody", "fields": { "useGravity": false, "mass": 1000 } },
                { "type": "VehicleController" } ] },
            { "id": "ui", "name": "UI", "components": [ { "type": "Canvas" },
                { "type": "switchcontrols", "fields": { "btn": { "ref": "Steering" },
                    "controlpopup": { "ref": "popup" } } } ],
              "children": [ )" +
             Press("Steering", "[500, 300]", "ui", "switchcontrols", "controls") + R"(,
                { "id": "popup", "name": "Popup", "active": false, "children": [ )" +
             Press("Buttons", "[-300, 0]", "ui", "switchcontrols", "ChangeControl1") + "," +
             Press("Tilt", "[0, 0]", "ui", "switchcontrols", "ChangeControl2") + "," +
             Press("Wheel", "[300, 0]", "ui", "switchcontrols", "ChangeControl3") + R"( ] },
                { "name": "SteeringWheel", "components": [
                    { "type": "RectTransform", "fields": { "anchoredPosition": [0, -250],
                      "sizeDelta": [160, 160] } },
                    { "type": "Image" },
                    { "type": "VehicleSteeringWheel", "fields": { "range": 150 } } ] } ] } ] })");
        Frames(1);
    }
    ~SteeringPopupTest() override { events.reset(); }
    void Tap(const std::string& path) { ASSERT_TRUE(events->Click(Obj(path))) << path; }
    void Choose(const std::string& mode) {
        Tap("UI/Steering");
        Tap("UI/Popup/" + mode);
    }
    VehicleController& car() { return Get<VehicleController>("Car"); }
    // The car's heading in degrees, positive to the right (the runs stay well within a half
    // turn of the start).
    float Heading() {
        const Vector3 f = Obj("Car").transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    std::unique_ptr<EventSystem> events;
};

TEST_F(SteeringPopupTest, PopupStopsTheGameAndEachChoiceSetsBothFlags) {
    struct Case {
        const char* mode;
        bool tilt, wheel;
    } cases[] = {
        {"Wheel", false, true}, {"Tilt", true, false}, {"Buttons", false, false},
        {"Wheel", false, true}, {"Tilt", true, false},  // the wheel goes when tilting is chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Tap("UI/Steering");
        EXPECT_FALSE(Obj("UI/Steering").activeSelf());
        EXPECT_TRUE(Obj("UI/Popup").activeSelf());
        EXPECT_EQ(Time::timeScale, 0);
        Tap("UI/Popup/" + std::string(c.mode));
        const VehicleSettings& s = VehicleSettings::Instance();
        EXPECT_EQ(s.steerByTilt, c.tilt);
        EXPECT_EQ(s.steeringWheel, c.wheel);
        EXPECT_TRUE(Obj("UI/Steering").activeSelf());
        EXPECT_FALSE(Obj("UI/Popup").activeSelf());
        EXPECT_EQ(Time::timeScale, 1);
    }
}

// The same hands on every control for the same 0.3 s: the right key and the right steering
// button held, the wheel pulled halfway left. The buttons' mode turns right at full lock, the
// tilt leans into a gentler right turn, the wheel turns left.
TEST_F(SteeringPopupTest, TheChosenModeChangesHowTheCarSteers) {
    struct Case {
        const char* mode;
        float lo, hi;  // the heading reached, in degrees
    } cases[] = {{"Buttons", 15, 25}, {"Tilt", 3, 12}, {"Wheel", -13, -6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const float before = Heading();
        auto& body = Get<Rigidbody>("Car");
        body.velocity = Obj("Car").transform().forward() * 10.0f;
        body.angularVelocity = {0, 0, 0};
        car().canControl = true;
        car().StartEngine();
        Choose(c.mode);

        const Vector2 wheel = ui::RectOf(Obj("UI/SteeringWheel")).center();
        events->PointerDown(wheel.x, wheel.y);
        events->PointerMove(wheel.x - 75, wheel.y);
        car().RightDown();
        Input::QueueKey("D", true);
        Frames(18);
        Input::QueueKey("D", false);
        car().RightUp();
        events->PointerUp(wheel.x - 75, wheel.y);
        const float heading = Heading() - before;
        EXPECT_GT(heading, c.lo);
        EXPECT_LT(heading, c.hi);
        Frames(30);  // the lean levels out before the next mode
    }
}

}  // namespace
}  // namespace bb::test
