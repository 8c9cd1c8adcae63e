// The exercise game's bar over game time and its alternating exercises, and the held weight
// button's counter.
#include <gtest/gtest.h>

#include "minigames/btnjog.h"
#include "minigames/joging.h"
#include "minigames/minigame_test_fixture.h"
#include "platform/ui/image.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

std::string ExerciseScene() {
    const std::string anim = Triggers({"yoga", "yoga1", "Idle", "gym5"});
    std::string s = "[";
    for (const char* who : {"Jogger", "Friend1", "Friend2", "Friend3"})
        s += R"({ "id": ")" + std::string(who) + R"(", "name": ")" + who +
             R"(", "components": [ { "type": "Animator", "fields": { "controller": )" + anim +
             "} } ] },";
    s += R"(
    { "id": "bar", "name": "Bar", "components": [ { "type": "Image" } ] },
    { "id": "jog", "name": "Jog", "active": false, "components": [ { "type": "joging", "fields": {
        "AM": { "ref": "audio", "component": "AudioManager" }, "myPlayer": { "ref": "Jogger" },
        "y1": { "ref": "Friend1" }, "y2": { "ref": "Friend2" }, "y3": { "ref": "Friend3" },
        "GM": { "ref": "gm" }, "Mask": { "ref": "bar", "component": "Image" } } } ] },
    )" + Board("JogBoard", "[" + Key("tap", 0.5f, "jog", "joging", "btn") + R"(,
        { "name": "Weight", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0.9, 0.8], "anchorMax": [0.9, 0.8],
              "sizeDelta": [200, 200] } },
            { "type": "Image" }, { "type": "Button" },
            { "type": "btnjog", "fields": { "myplayer": { "ref": "Jogger" } } } ] } ])") +
         "]";
    return s;
}

class ExerciseTest : public MiniGameTest {
  protected:
    void SetUp() override {
        OpenWith(ExerciseScene());
        Obj("Jog").SetActive(true);
        Frames(1);
    }
    float Bar() { return Get<Image>("Bar").fillAmount(); }
};

// Untouched, the bar drains 0.013 a second from 0.3 and the failure comes once, with the lose
// sound once, about 23 s in.
TEST_F(ExerciseTest, UntouchedTheBarEmptiesAndTheLevelFailsOnce) {
    EXPECT_NEAR(Bar(), 0.3f - 0.013f / 60, 1e-5);
    Seconds(10);
    EXPECT_NEAR(Bar(), 0.3f - 0.013f * 10, 0.001);
    const double took = Until([&] { return Bar() == 0; }, 20);
    EXPECT_NEAR(10 + took, 23, 0.2);
    Seconds(3);
    EXPECT_TRUE(Failure());
    EXPECT_EQ(Failures(), 1);
    EXPECT_EQ(Played("lose"), 1u);
    EXPECT_TRUE(Logged("level fail"));
    EXPECT_TRUE(Fired("Jogger", "Idle"));
}

// Taps every `every` frames for `taps` taps: enough quick ones win, slow ones lose the race
// against the drain. The first tap fires "yoga" on all four, the second "yoga1".
struct TapCase {
    const char* name;
    int every;
    int taps;
    bool won;
};

class ExerciseTaps : public ExerciseTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ExerciseTaps, TappingFillsTheBarAgainstItsDrain) {
    const TapCase& c = GetParam();
    for (int i = 0; i < c.taps && !level().hasEnded(); ++i) {
        Press("JogBoard/tap");
        if (i < 2) {
            for (const char* who : {"Jogger", "Friend1", "Friend2", "Friend3"}) {
                EXPECT_TRUE(Fired(who, i == 0 ? "yoga" : "yoga1")) << who;
            }
        }
        if (i == 0) {
            EXPECT_FALSE(Fired("Jogger", "yoga1"));
        }
        Frames(c.every);
    }
    Seconds(60);
    EXPECT_EQ(Success(), c.won) << c.name;
    EXPECT_EQ(Failure(), !c.won) << c.name;
    EXPECT_EQ(Successes() + Failures(), 1) << c.name;
    EXPECT_EQ(Played("win"), c.won ? 1u : 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExerciseTaps,
                         ::testing::Values(TapCase{"Quick", 6, 80, true},
                                           TapCase{"TooFew", 6, 40, false},
                                           TapCase{"TooSlow", 60, 120, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Pressed and held, the weight button counts its time; let go, it resets and fails the level,
// unless the level had already ended.
TEST_F(ExerciseTest, TheWeightButtonCountsWhileHeldAndLettingGoFails) {
    GameObject& weight = Obj("JogBoard/Weight");
    ASSERT_TRUE(events->Hold(weight));
    EXPECT_TRUE(btnjog::mouseDown);
    EXPECT_TRUE(Fired("Jogger", "gym5"));
    Seconds(2);
    EXPECT_NEAR(Get<btnjog>("JogBoard/Weight").timeMouseDown, 2, 0.05);
    ASSERT_TRUE(events->LetGo(weight));
    EXPECT_FALSE(btnjog::mouseDown);
    EXPECT_EQ(Get<btnjog>("JogBoard/Weight").timeMouseDown, 0);
    EXPECT_EQ(Failures(), 1);
    events->Hold(weight);
    events->LetGo(weight);
    EXPECT_EQ(Failures(), 1);
}

}  // namespace
}  // namespace bb::test
