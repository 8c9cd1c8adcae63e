// Buttons as the HUD, the popups and the mini-games use them.
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "tests/testkit.h"

namespace bb {
namespace {

// Call log shared by the recorders and the listener lambdas. It outlives each scene, so it has to
// be emptied before a click is measured.
std::vector<std::string> g_calls;

struct Recorder : Behaviour {
    void Editor() { g_calls.push_back("editor"); }
};
// The scene text below finds the handler through these two registered names, so they must match
// its "type" and "method" strings.
BB_REGISTER(Recorder, "UiTestRecorder") {
    type.Op("Editor", &Recorder::Editor);
}

class ButtonTest : public test::EngineTest {
  protected:
    ButtonTest() {
        g_calls.clear();
        Screen::SetSize(1280, 720);
        events = std::make_unique<EventSystem>(*engine);
        Build();
    }
    // The scene afresh: a button wired to the recorder, on a canvas.
    void Build() {
        // Only "rec" is wired to the button in the scene. "Owner" carries a second recorder that
        // merely owns a listener, so a test can destroy it without touching the wired call.
        Load(R"({ "scene": "T", "objects": [
          { "id": "rec", "name": "Rec", "components": [ { "type": "UiTestRecorder" } ] },
          { "name": "Owner", "components": [ { "type": "UiTestRecorder" } ] },
          { "name": "C", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "B", "components": [
              { "type": "RectTransform", "fields": { "sizeDelta": [200, 80] } },
              { "type": "Image", "fields": { "color": [1, 0.5, 0.5, 1] } },
              { "type": "Button", "fields": {
                  "colors": { "normalColor": [0.5, 1, 1, 1], "disabledColor": [0.2, 0.2, 0.2, 0.5] },
                  "onClick": [ { "target": "rec", "component": "UiTestRecorder", "method": "Editor" } ] } }
            ] } ] } ] })");
        Frames(1);
    }
    Button& button() { return Get<Button>("C/B"); }
    Color shown() { return Get<Image>("C/B").drawColor(); }
    std::unique_ptr<EventSystem> events;
};

TEST_F(ButtonTest, EditorCallThenRuntimeListenersInOrderAndNotOnceRemoved) {
    auto& b = button();
    b.onClick.AddListener([] { g_calls.push_back("first"); });
    auto second = b.onClick.AddListener([] { g_calls.push_back("second"); });
    // The second argument ties the listener to the recorder on "Owner".
    b.onClick.AddListener([] { g_calls.push_back("owned"); }, &Get<Recorder>("Owner"));

    EXPECT_TRUE(Pointer::Click(Obj("C/B")));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"editor", "first", "second", "owned"}));

    g_calls.clear();
    b.onClick.RemoveListener(second);
    // The owned listener is not removed by hand: destroying its owner must be enough to silence
    // it.
    Destroy(Get<Recorder>("Owner"));
    Frames(1);
    EXPECT_TRUE(Pointer::Click(Obj("C/B")));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"editor", "first"}));
}

TEST_F(ButtonTest, ShowsNormalColourTimesImageColour) {
    // Image colour times normalColor, channel by channel: 1 x 0.5, 0.5 x 1 and 0.5 x 1 all give
    // 0.5.
    const Color c = shown();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
}

// Each way a button can be out of use, through the event system and through the engine's own
// click (no UI installed): the click does nothing.
TEST_F(ButtonTest, AButtonOutOfUseIgnoresClicks) {
    struct Case {
        const char* what;
        std::function<void()> apply;
        bool showsDisabled;
    };
    // The last flag is true only where the disabled tint is checked; for the other three the drawn
    // colour is left untested.
    const Case cases[] = {
        {"not interactable", [this] { button().interactable = false; }, true},
        {"group not interactable",
         [this] { Obj("C").AddComponent<CanvasGroup>().interactable = false; }, true},
        {"inactive", [this] { Obj("C/B").SetActive(false); }, false},
        {"canvas hidden", [this] { Get<Canvas>("C").SetEnabled(false); }, false},
        {"switched off", [this] { button().SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        for (bool withUi : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withUi ? ", event system" : ", engine click"));
            // Each pass changes the scene, so it starts from a new one. The lambdas look objects
            // up when called and therefore reach the rebuilt button.
            Build();
            if (withUi)
                events = std::make_unique<EventSystem>(*engine);
            else
                events.reset();
            c.apply();
            Frames(1);
            // Emptied after the change and its frame, so anything logged from here on comes from
            // the click.
            g_calls.clear();
            const bool taken = Pointer::Click(Obj("C/B"));
            if (withUi) {
                EXPECT_FALSE(taken);  // the engine's own click counts any receiver
            }
            EXPECT_TRUE(g_calls.empty());
            if (c.showsDisabled) {
                const Color shownColour = shown();
                // The image's red 1 times disabledColor's 0.2 gives 0.2, and alpha 1 times 0.5
                // gives 0.5.
                EXPECT_FLOAT_EQ(shownColour.r, 0.2f);
                EXPECT_FLOAT_EQ(shownColour.a, 0.5f);
            }
        }
    }
}

// A press is heard once: the tap when its handlers are silent, only their own sound when they
// play one, nothing when the press does not reach the button.
TEST_F(ButtonTest, EachPressIsHeardOnce) {
    const AudioClip tap = AudioClip::FromFile("sounds/tap.wav", "");
    const AudioClip own = AudioClip::FromFile("sounds/own.wav", "");
    struct Case {
        const char* what;
        bool ownSound, usable, tap;
        size_t taps, owns;
    };
    // The last two numbers are the expected taps and own sounds. With its own sound, the handler
    // raises the started count during onClick, so the tap is skipped: 0 and 1.
    const Case cases[] = {
        {"silent handler", false, true, true, 1, 0},
        {"handler with its own sound", true, true, true, 0, 1},
        {"out of use", false, false, true, 0, 0},
        {"tap turned off", false, true, false, 0, 0},
    };
    // Static, so it applies to the button of every rebuilt scene and must be emptied again at the
    // end, or later tests would hear it.
    Button::tapSound = tap;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new button also drops the listener added by the previous case, which would otherwise
        // play again.
        Build();
        if (c.ownSound) button().onClick.AddListener([&] { Audio::PlayOneShot("Rec", own); });
        button().interactable = c.usable;
        button().tap = c.tap;
        // Makes the counts below cover this one press, not the cases before it.
        Audio::ClearRequests();
        Pointer::Click(Obj("C/B"));
        EXPECT_EQ(Audio::Count("PlayOneShot", "sounds/tap.wav"), c.taps);
        EXPECT_EQ(Audio::Count("PlayOneShot", "sounds/own.wav"), c.owns);
    }
    Button::tapSound = {};
}

TEST_F(ButtonTest, PressedColourWhileHeld) {
    // The middle of the 1280 x 720 screen, where the 200 x 80 button lies.
    events->PointerDown(640, 360);
    Frames(1);
    EXPECT_TRUE(button().isPressed());
    EXPECT_FLOAT_EQ(shown().r, 0.784f);  // default pressedColor on a white-red image
    events->PointerUp(640, 360);
    Frames(1);
    EXPECT_FALSE(button().isPressed());
    // Down and up on the same spot make one click, so the wired call is logged exactly once.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"editor"}));
}

}  // namespace
}  // namespace bb
