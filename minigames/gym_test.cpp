// The gym workout, the training game and the bathing routine, played on their buttons.
#include <gtest/gtest.h>

#include "minigames/force_pt.h"
#include "minigames/gyn.h"
#include "minigames/minigame_test_fixture.h"
#include "minigames/onclick_boutton.h"
#include "platform/packages/screen_fader.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_trigger.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// The weight binds pointer down to gym5 and pointer up to gym5fail, because a hold needs both
// ends; the four exercise keys bind one method each. Exercises spans the whole board, so its
// children's anchors work as if they sat on the board itself, and hiding it hides all four.
std::string GymScene() {
    return "[" + std::string(R"(
    { "id": "lifter", "name": "Lifter", "components": [ { "type": "Animator", "fields": {
        "controller": )") +
           Triggers({"gym1", "gym2", "gym3", "gym4", "gym5", "Idle"}) + R"( } } ] },
    { "id": "bar", "name": "Bar", "components": [ { "type": "Image" } ] },
    { "id": "weighlong", "name": "LongWeight", "active": false },
    { "id": "gym", "name": "Gym", "components": [ { "type": "gyn", "fields": {
        "LM": { "ref": "level", "component": "LevelManager" },
        "GM": { "ref": "gm", "component": "GameManager" },
        "AM": { "ref": "audio", "component": "AudioManager" },
        "timeText": { "ref": "hold_time", "component": "Text" },
        "Mask": { "ref": "bar", "component": "Image" }, "myplayer": { "ref": "lifter" },
        "btn": { "ref": "weight" }, "btn1": { "ref": "exercises" },
        "weighlong": { "ref": "weighlong" } } } ] },
    )" +
           Board("GymBoard", R"([
        { "id": "hold_time", "name": "HoldTime", "components": [ { "type": "Text" } ] },
        { "id": "exercises", "name": "Exercises", "components": [ { "type": "RectTransform",
            "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } } ],
          "children": [ )" + Key("g1", 0.2f, "gym", "gyn", "gym1") +
                                 "," + Key("g2", 0.4f, "gym", "gyn", "gym2") + "," +
                                 Key("g3", 0.6f, "gym", "gyn", "gym3") + "," +
                                 Key("g4", 0.8f, "gym", "gyn", "gym4") + R"( ] },
        { "id": "weight", "name": "Weight", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0.9, 0.8], "anchorMax": [0.9, 0.8],
              "sizeDelta": [200, 200] } },
            { "type": "Image" }, { "type": "Button" },
            { "type": "PointerTrigger", "fields": {
              "onPointerDown": [ { "target": "gym", "component": "gyn", "method": "gym5" } ],
              "onPointerUp": [ { "target": "gym", "component": "gyn", "method": "gym5fail" } ] } } ] } ])") +
           "]";
}

class GymTest : public MiniGameTest {
  protected:
    void SetUp() override { OpenWith(GymScene()); }
    gyn& gym() { return Get<gyn>("Gym"); }
    float Bar() { return Get<Image>("Bar").fillAmount(); }
};

// Each exercise adds a hundredth of the frame time and a hundredth; its trigger fires; the
// fade and the long weight come with the first gym3 only.
TEST_F(GymTest, ExercisesFillTheBarAndTheFadeRunsOnTheFirstThirdExerciseOnly) {
    ScreenFader& fader = *hud().fader;
    const size_t fadesBefore = fader.requests.size();
    for (const char* key : {"g1", "g2", "g3", "g4", "g3"}) {
        // A press adds 0.000167 + 0.01, about 0.010167. The bar is compared before the next frame,
        // whose drain of about 0.000217 would exceed the tolerance of 0.00001.
        const float before = Bar();
        Press("GymBoard/Exercises/" + std::string(key));
        EXPECT_NEAR(Bar(), before + (1.0f / 60) / 100 + 0.01f, 1e-5) << key;
        Frames(1);
    }
    for (const char* t : {"gym1", "gym2", "gym3", "gym4"}) EXPECT_TRUE(Fired("Lifter", t)) << t;
    EXPECT_TRUE(Active("LongWeight"));
    // Long enough for a fade started by the second g3 to show as well: it would bring the count to
    // four requests above the start instead of two.
    Seconds(2.5);
    ASSERT_EQ(fader.requests.size(), fadesBefore + 2);
    EXPECT_EQ(fader.requests[fadesBefore], (FadeRequest{true, 1, 0}));
    EXPECT_EQ(fader.requests[fadesBefore + 1], (FadeRequest{false, 1, 0}));
    // The fade out follows the fade in by the coroutine's 1 s wait, give or take about one frame
    // of 0.0167 s.
    EXPECT_NEAR(fader.requests[fadesBefore + 1].askedAt - fader.requests[fadesBefore].askedAt, 1,
                0.02);
}

TEST_F(GymTest, AFullBarPutsTheExerciseButtonsAway) {
    // Update drains the bar before it compares it with 0.95, so 0.96 becomes about 0.9598 and
    // still counts as full; a start at exactly 0.95 would fall just short.
    Get<Image>("Bar").SetFillAmount(0.96f);
    Frames(1);
    EXPECT_FALSE(Active("GymBoard/Exercises"));
    EXPECT_TRUE(Fired("Lifter", "Idle"));
}

// The weight held from 1 s: let go at `releaseAt` (0: never).
struct HoldCase {
    const char* name;
    double releaseAt;
    bool won;
};

class GymHold : public GymTest, public ::testing::WithParamInterface<HoldCase> {};

// The hold begins at 1 s and needs 10 s, so it is won at about 11 s. A release at 5 s leaves about
// 6 s on the timer and loses; one at 12 s comes after the win and must change nothing.
TEST_P(GymHold, TenSecondsHeldWinAndAnEarlyReleaseLoses) {
    const HoldCase& c = GetParam();
    Seconds(1);
    ASSERT_TRUE(events->Hold(Obj("GymBoard/Weight")));
    Frames(1);
    EXPECT_TRUE(gym().timerIsRunning);
    EXPECT_TRUE(Fired("Lifter", "gym5"));
    if (c.releaseAt > 0) {
        Seconds(c.releaseAt - 1);
        events->LetGo(Obj("GymBoard/Weight"));
    }
    // Runs past the 10 s even without a release, and after an early one long enough for a timer
    // left running to report a second result.
    Seconds(13);
    EXPECT_EQ(Success(), c.won) << c.name;
    EXPECT_EQ(Failure(), !c.won) << c.name;
    EXPECT_EQ(Successes() + Failures(), 1) << c.name;
    EXPECT_EQ(Logged("Time has run out!"), c.won) << c.name;
    EXPECT_EQ(Active("GymBoard/Weight"), c.won) << c.name;
    EXPECT_EQ(Played("win"), c.won ? 1u : 0u) << c.name;
    EXPECT_EQ(Played("lose"), c.won ? 0u : 1u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GymHold,
                         ::testing::Values(HoldCase{"ReleasedEarly", 5, false},
                                           HoldCase{"ReleasedAfterTheTime", 12, true},
                                           HoldCase{"HeldThrough", 0, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GymTest, TheTimeShowsWithTwoDecimalsOnceTheHoldStarts) {
    gym().gym5();
    // Update writes the text before it counts down, so 7.456 shows as 7.46; with the frame's
    // 0.0167 s taken off first it would be 7.44.
    gym().timeRemaining = 7.456f;
    Frames(1);
    EXPECT_EQ(Get<Text>("GymBoard/HoldTime").text, "7.46");
}

}  // namespace
}  // namespace bb::test
