// The on-screen joystick: a drag on its area or the keys give its input; the lock and the
// recentre stop it.
#include "platform/packages/joystick.h"

#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/ui/event_system.h"
#include "tests/testkit.h"

namespace bb {
namespace {

class JoystickTest : public test::EngineTest {
  protected:
    JoystickTest() {
        Screen::SetSize(1280, 720);
        events = std::make_unique<EventSystem>(*engine);
        // A 200-unit area at the bottom left (centre at 150, 570 on a 1280 x 720 screen).
        Load(
            R"({ "scene": "T", "objects": [ { "name": "C", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Stick", "components": [
                { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0],
                    "anchoredPosition": [150, 150], "sizeDelta": [200, 200] } },
                { "type": "Image" },
                { "type": "Joystick", "fields": { "handle": { "ref": "knob", "component": "RectTransform" } } } ],
              "children": [ { "id": "knob", "name": "Knob", "components": [
                { "type": "RectTransform", "fields": { "anchoredPosition": [0, 0], "sizeDelta": [60, 60] } },
                { "type": "Image", "fields": { "raycastTarget": false } } ] } ] } ] } ] })");
        Frames(1);
    }
    Joystick& stick() { return Get<Joystick>("C/Stick"); }
    Vector2 knob() { return Get<RectTransform>("C/Stick/Knob").anchoredPosition; }
    void Press(float dx, float dy) {
        events->PointerDown(150, 570);
        events->PointerMove(150 + dx, 570 + dy);
        Frames(1);
    }
    static void Near(Vector2 a, Vector2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3);
        EXPECT_NEAR(a.y, b.y, 1e-3);
    }
    std::unique_ptr<EventSystem> events;
};

// Screen pixels run down, the joystick's y up; a push past the rim counts as the rim.
TEST_F(JoystickTest, ADragGivesItsDirectionWithinTheRim) {
    struct Case {
        float dx, dy;
        Vector2 input;
    };
    const Case cases[] = {{50, 0, {0.5f, 0}},
                          {0, -100, {0, 1}},
                          {300, 400, {0.6f, -0.8f}},
                          {-20, 20, {-0.2f, -0.2f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        Press(c.dx, c.dy);
        Near(stick().input(), c.input);
        Near(knob(), c.input * 100.0f);
        EXPECT_TRUE(stick().dragging());
        events->PointerUp(150 + c.dx, 570 + c.dy);
        Frames(1);
        Near(stick().input(), {0, 0});
        Near(knob(), {0, 0});
    }
}

TEST_F(JoystickTest, TheKeysDriveItWhenNoFingerDoes) {
    struct Case {
        std::vector<const char*> keys;
        Vector2 input;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{"W"}, {0, 1}},     {{"Up"}, {0, 1}},     {{"S"}, {0, -1}},           {{"A"}, {-1, 0}},
        {{"Right"}, {1, 0}}, {{"W", "D"}, {d, d}}, {{"Left", "Right"}, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.front());
        for (auto* k : c.keys) Input::QueueKey(k, true);
        Frames(1);
        Near(stick().input(), c.input);
        for (auto* k : c.keys) Input::QueueKey(k, false);
        Frames(1);
        Near(stick().input(), {0, 0});
    }
    Input::QueueKey("W", true);
    Press(-100, 0);
    Near(stick().input(), {-1, 0});  // a finger on it wins over the keys
    events->PointerUp(50, 570);
    Input::QueueKey("W", false);
    Frames(1);
}

// Locked, it ignores drags and keys; recentring puts the knob back and the input to rest.
TEST_F(JoystickTest, TheLockAndTheRecentre) {
    Press(100, 0);
    stick().SetLockInput(true);
    Near(stick().input(), {0, 0});
    stick().Recenter();
    Near(knob(), {0, 0});
    events->PointerMove(150, 470);
    Frames(1);
    Near(knob(), {0, 0});
    events->PointerUp(150, 470);
    Press(0, -100);
    Input::QueueKey("D", true);
    Frames(1);
    Near(stick().input(), {0, 0});
    Near(knob(), {0, 0});
    events->PointerUp(150, 470);
    stick().SetLockInput(false);
    Frames(1);
    Near(stick().input(), {1, 0});
    Input::QueueKey("D", false);
    Frames(1);
}

}  // namespace
}  // namespace bb
