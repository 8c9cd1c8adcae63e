// The dance game's lights, lives and score, and the scene scripts around it: the house set by
// the selected level, the environment swap, the flag's timed win and the texture swap.
#include <gtest/gtest.h>

#include "minigames/changeenv.h"
#include "minigames/changehouse.h"
#include "minigames/lvl1scr.h"
#include "minigames/lvl7scr.h"
#include "minigames/minigame_test_fixture.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// The Actions layer has to sit at index 5, the one the tests ask about, so five layers come before
// it. Dance is inactive here, so its time does not start until SetUp turns it on. Its refs go by
// id and can point at keys that come later in the string.
std::string DanceScene() {
    std::string keys;
    for (int i = 0; i < 4; ++i)
        keys += (i ? "," : "") + Key("d" + std::to_string(i), 0.2f + 0.2f * i, "dance", "Lvl7scr",
                                     "dance" + std::to_string(i));
    return "[" + std::string(R"(
    { "id": "dancer", "name": "Dancer", "components": [ { "type": "Animator", "fields": {
        "controller": { "layers": [ {"states": [{"name": "Idle"}]}, {"states": [{"name": "Empty"}]},
          {"states": [{"name": "Empty"}]}, {"states": [{"name": "Empty"}]}, {"states": [{"name": "Empty"}]},
          {"name": "Actions", "states": [{"name": "Empty"}, {"name": "dan", "loop": true}]} ] } } } ] },
    { "id": "dance", "name": "Dance", "active": false, "components": [ { "type": "Lvl7scr", "fields": {
        "gamemanager": { "ref": "gm" }, "AM": { "ref": "audio", "component": "AudioManager" },
        "buttons": [ { "ref": "d0", "component": "Button" }, { "ref": "d1", "component": "Button" },
                     { "ref": "d2", "component": "Button" }, { "ref": "d3", "component": "Button" } ],
        "livesnscore": [ { "ref": "lives", "component": "Text" }, { "ref": "score", "component": "Text" } ],
        "playeranimator": { "ref": "dancer", "component": "Animator" } } } ] },
    )") +
           Board("DanceBoard",
                 R"([ { "id": "lives", "name": "Lives", "components": [ { "type": "Text" } ] },
        { "id": "score", "name": "Score", "components": [ { "type": "Text" } ] }, )" +
                     keys + "]") +
           "]";
}

class DanceTest : public MiniGameTest {
  protected:
    // One frame has passed when a test body begins, so at 60 frames a second the true time is
    // about 0.017 s more than its Seconds calls add up to.
    void SetUp() override {
        OpenWith(DanceScene());
        Obj("Dance").SetActive(true);
        Frames(1);
    }
    Lvl7scr& dance() { return Get<Lvl7scr>("Dance"); }
    float Alpha(int i) { return Get<Image>("DanceBoard/d" + std::to_string(i)).color.a; }
    std::string Button(int i) { return "DanceBoard/d" + std::to_string(i); }

  public:
    // To the next light, then the press of `what`: the lit button, another, or none.
    enum What { Right, Wrong, None, Twice };

  protected:
    // A call lasts 4 s. After the 2.6 s lead in DanceRounds, calls in a row read currentval at
    // about 3.1, 7.1 and 11.1 s, in step with the lights; changing either wait shifts the later
    // readings.
    void Answer(What what) {
        Seconds(0.5);
        // Read once, before the presses, so that the second press of Twice lands on the same
        // button even if the first one changes currentval.
        const int lit = dance().currentval;
        if (what == Right || what == Twice) Press(Button(lit));
        if (what == Twice) Press(Button(lit));
        // The remainder keeps the wrong press on the board: with button 3 lit, it goes to button
        // 0.
        if (what == Wrong) Press(Button((lit + 1) % 4));
        Seconds(3.5);
    }
};

TEST_F(DanceTest, TheFirstButtonLightsThreeSecondsInAndTheDancerDances) {
    EXPECT_EQ(Get<Animator>("Dancer").GetCurrentStateName(5), "dan");
    // Stops at about 2.92 s, short of the first light at 3 s; the further 0.2 s below leads to
    // about 3.12 s, just past it.
    Seconds(2.9);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Alpha(i), 120.0f / 255, 1e-6) << i;
    EXPECT_FALSE(dance().canpress);
    Press(Button(0));  // a dimmed board takes nothing
    EXPECT_EQ(dance().lives, 3);
    Seconds(0.2);
    ASSERT_TRUE(dance().canpress);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Alpha(i), i == dance().currentval ? 1.0f : 120.0f / 255);
    EXPECT_FALSE(Obj("HUD").activeSelf());
    EXPECT_EQ(Get<Text>("DanceBoard/Lives").text, "3");
}

// Answers to successive lights, from the first at 3 s, and what they leave.
struct DanceCase {
    const char* name;
    std::vector<DanceTest::What> answers;
    int lives, score;
    bool won, lost;
};

class DanceRounds : public DanceTest, public ::testing::WithParamInterface<DanceCase> {};

TEST_P(DanceRounds, LivesAndScoreFollowTheAnswers) {
    const DanceCase& c = GetParam();
    Seconds(2.6);
    for (What w : c.answers) Answer(w);
    // Gives the last answer time to take effect, and a result reported twice time to show as a
    // count of 2.
    Seconds(3);
    EXPECT_EQ(dance().score, c.score) << c.name;
    EXPECT_EQ(Get<Text>("DanceBoard/Score").text, std::to_string(c.score)) << c.name;
    EXPECT_EQ(Successes(), c.won ? 1 : 0) << c.name;
    EXPECT_EQ(Failures(), c.lost ? 1 : 0) << c.name;
    // After a loss the lives are not compared, so the 0 in ThreeMissesLose has no say in the
    // result.
    if (!c.lost) {
        EXPECT_EQ(dance().lives, c.lives) << c.name;
    }
}

using W = DanceTest::What;
// From 3 lives, RightWrongNone scores 1, then loses one life to the wrong press and one to the
// silence, leaving 1. TwiceCountsOnce presses four times over two lights, yet scores 2 and keeps
// its 3 lives. The names end up in the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, DanceRounds,
    ::testing::Values(
        DanceCase{"RightWrongNone", {W::Right, W::Wrong, W::None}, 1, 1, false, false},
        DanceCase{"TwiceCountsOnce", {W::Twice, W::Twice}, 3, 2, false, false},
        DanceCase{"ThreeMissesLose", {W::Wrong, W::None, W::Wrong}, 0, 0, false, true},
        DanceCase{"TenRightWin", std::vector<W>(10, W::Right), 3, 10, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

// House0 alone is active at the start. Street is inactive so that the test can store the level
// number before changehouse runs.
std::string Houses() {
    return R"([ { "id": "h0", "name": "House0" }, { "id": "h1", "name": "House1", "active": false },
        { "id": "h2", "name": "House2", "active": false },
        { "name": "Street", "active": false, "components": [ { "type": "changehouse", "fields": {
          "houses": [ { "ref": "h0" }, { "ref": "h1" }, { "ref": "h2" } ] } } ] } ])";
}

struct HouseCase {
    int key;
    bool h0, h1, h2;
};

class HouseSets : public MiniGameTest, public ::testing::WithParamInterface<HouseCase> {};

TEST_P(HouseSets, TheLevelNumberPicksTheHouseSet) {
    const HouseCase& c = GetParam();
    OpenWith(Houses());
    PlayerPrefs::SetInt("key", c.key);
    Obj("Street").SetActive(true);
    Frames(1);
    EXPECT_EQ(Active("House0"), c.h0) << c.key;
    EXPECT_EQ(Active("House1"), c.h1) << c.key;
    EXPECT_EQ(Active("House2"), c.h2) << c.key;
}

// Keys 5 and 11 need a change from the starting scene, to House1 and House2. Keys 4, 13 and 0
// expect House0 alone, so 13 shows that House2 does not hold for every number above 11.
INSTANTIATE_TEST_SUITE_P(Keys, HouseSets,
                         ::testing::Values(HouseCase{4, true, false, false},
                                           HouseCase{5, false, true, false},
                                           HouseCase{11, false, false, true},
                                           HouseCase{13, true, false, false},
                                           HouseCase{0, true, false, false}));

// On foot and then in the vehicle: the swap is asked twice, the second changes nothing.
TEST_F(MiniGameTest, TheEnvironmentSwapsHalfASecondAfterTheMonsterArrives) {
    OpenWith(
        R"([ { "id": "day", "name": "Day" }, { "id": "night", "name": "Night", "active": false },
        { "name": "Stage", "components": [ { "type": "BoxCollider", "fields": { "isTrigger": true } },
          { "type": "changeenv", "fields": { "env1": { "ref": "day" }, "env2": { "ref": "night" } } } ] } ])");
    // The handler is called directly, so the times do not depend on physics. The swap asked for at
    // 0 is due at 0.5 s: Day is still there at 0.3 s and gone at 0.55 s.
    auto& swap = Get<changeenv>("Stage");
    swap.OnTriggerEnter(Body("Player"));
    Seconds(0.3);
    swap.OnTriggerEnter(Body("PlayerVehicle"));
    swap.OnTriggerEnter(Body("Untagged"));
    EXPECT_TRUE(Active("Day"));
    Seconds(0.25);
    EXPECT_FALSE(Active("Day"));
    EXPECT_TRUE(Active("Night"));
    // The second request, made at 0.3 s, would be due at 0.8 s; waiting until 1.05 s shows that it
    // does not bring Day back.
    Seconds(0.5);
    EXPECT_FALSE(Active("Day"));
    EXPECT_TRUE(Active("Night"));
}

TEST_F(MiniGameTest, TheFlagWinsTwelveSecondsIn) {
    OpenWith(R"([ { "id": "flag", "name": "Flag", "components": [ { "type": "Animator",
          "enabled": false, "fields": { "controller": { "layers": [ { "states": [ { "name": "Wave" } ] } ] } } } ] },
        { "name": "Parade", "active": false, "components": [ { "type": "Lvl4scr", "fields": {
          "gamemanager": { "ref": "gm" }, "flaganimator": { "ref": "flag" } } } ] } ])");
    // The scene has the animator disabled, so finding it enabled a frame later shows that Lvl4scr
    // switched it on. The win counts from this activation: none at about 11.92 s, one at about
    // 12.12 s.
    Obj("Parade").SetActive(true);
    Frames(1);
    EXPECT_TRUE(Get<Animator>("Flag").enabled());
    Seconds(11.9);
    EXPECT_EQ(Successes(), 0);
    Seconds(0.2);
    EXPECT_EQ(Successes(), 1);
}

TEST_F(MiniGameTest, TheTextureListDressesTheMaterialsByPlace) {
    OpenWith(R"([ { "name": "Dresser", "components": [ { "type": "lvl1scr", "fields": {
        "chmats": [ { "shader": "Standard" }, { "shader": "Standard" } ],
        "chtexts": [ { "asset": "sprites/a.png" } ] } } ] } ])");
    // There are two materials but one texture: index 0 gets sprites/a.png and index 1 keeps an
    // empty path, so the shorter list must not be read past its end.
    auto& d = Get<lvl1scr>("Dresser");
    EXPECT_EQ(d.chmats[0]->mainTexture.path, "sprites/a.png");
    EXPECT_TRUE(d.chmats[1]->mainTexture.path.empty());
}

}  // namespace
}  // namespace bb::test
