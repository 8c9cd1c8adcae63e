// The training game's lit button and score, and the bathing routine's order.
#include <gtest/gtest.h>

#include "minigames/force_pt.h"
#include "minigames/minigame_test_fixture.h"
#include "minigames/onclick_boutton.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// Builds the scene as a JSON list. The coach is written inactive so that SetUp decides when its
// turn begins, and the four buttons are written as not interactable, so one found lit was switched
// on by the game.
std::string TrainingScene() {
    return "[" + std::string(R"(
    { "id": "trainee", "name": "Trainee", "components": [ { "type": "Animator", "fields": {
        "controller": )") +
           Triggers({"situps", "push", "circle", "Belly"}) + R"( } } ] },
    { "id": "controls", "name": "Controls" },
    { "id": "coach", "name": "Coach", "active": false, "components": [ { "type": "forcePT", "fields": {
        "anim": [ { "ref": "trainee", "component": "Animator" } ],
        "btns": [ { "ref": "t0", "component": "Button" }, { "ref": "t1", "component": "Button" },
                  { "ref": "t2", "component": "Button" }, { "ref": "t3", "component": "Button" } ],
        "score": { "ref": "points", "component": "Text" }, "GM": { "ref": "gm" },
        "btnsss": { "ref": "panel" }, "controlss": { "ref": "controls" } } } ] },
    )" +
           Board("TrainBoard", R"([
        { "id": "points", "name": "Points", "components": [ { "type": "Text" } ] },
        { "id": "panel", "name": "Panel", "components": [ { "type": "RectTransform",
            "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } } ],
          "children": [ )" + Key("t0", 0.2f, "coach", "forcePT", "situpss", false) +
                                   "," + Key("t1", 0.4f, "coach", "forcePT", "pushups", false) +
                                   "," + Key("t2", 0.6f, "coach", "forcePT", "circless", false) +
                                   "," + Key("t3", 0.8f, "coach", "forcePT", "bellys", false) +
                                   R"( ] } ])") +
           "]";
}

class TrainingTest : public MiniGameTest {
  protected:
    // The coach starts with the test, after play has begun.
    void SetUp() override {
        OpenWith(TrainingScene());
        Obj("Coach").SetActive(true);
    }
    forcePT& coach() { return Get<forcePT>("Coach"); }
    // The button lit now, -1 when none is.
    int Lit() {
        // Returns the lowest index, so if two buttons were lit at once only the first would be
        // seen.
        for (int i = 0; i < 4; ++i)
            if (coach().btns[i]->interactable) return i;
        return -1;
    }
    // Key uses one string as both id and name, so t0 serves as a reference in the scene and as a
    // path here.
    std::string Path(int i) { return "TrainBoard/Panel/t" + std::to_string(i); }
};

// The turn begins with play; its button lights 4 s later for 2 s. Pressed at `pressAt`
// seconds into the turn, on the lit button or the one after it.
struct WindowCase {
    const char* name;
    double pressAt;
    bool litButton;
    int score;
};

class TrainingWindow : public TrainingTest, public ::testing::WithParamInterface<WindowCase> {};

// Steps to either side of the moment of lighting, then on to the press. For InTime that is 5.0 -
// 4.05 = 0.95 s more, inside the window; for Late it is 6.2 - 4.05 = 2.15 s more, after the window
// has closed at 6 s.
TEST_P(TrainingWindow, OnlyTheLitButtonPressedWithinItsTwoSecondsScores) {
    const WindowCase& c = GetParam();
    Frames(1);
    EXPECT_FALSE(Active("Controls"));
    Seconds(3.9);
    EXPECT_EQ(Lit(), -1);
    Seconds(0.15);
    const int lit = Lit();
    // An assertion that stops the test, because -1 would go on to form the path of a button that
    // does not exist.
    ASSERT_GE(lit, 0);
    Seconds(c.pressAt - 4.05);
    // The remainder keeps the neighbour in range: with button 3 lit, the wrong one is 0.
    Press(Path(c.litButton ? lit : (lit + 1) % 4));
    Seconds(0.1);
    EXPECT_EQ(coach().scorevalue, c.score) << c.name;
    // Without a score the text is expected to be empty, not "0".
    EXPECT_EQ(Get<Text>("TrainBoard/Points").text, c.score ? "10" : "") << c.name;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TrainingWindow,
                         ::testing::Values(WindowCase{"InTime", 5.0, true, 10},
                                           WindowCase{"Late", 6.2, true, 0},
                                           WindowCase{"WrongButton", 5.0, false, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// Ten good presses, half a second into their windows, make a hundred and win once; the board
// goes away.
TEST_F(TrainingTest, TheTenthGoodPressWins) {
    for (int turn = 0; turn < 10; ++turn) {
        // The limits leave slack: a button lights about 4 s into its turn, and after the half
        // second below at most 1.5 s of its window is left.
        Until([&] { return Lit() >= 0; }, 7);
        Seconds(0.5);
        Press(Path(Lit()));
        // Waiting for the button to go dark keeps the next pass from finding the same window and
        // pressing in it again.
        Until([&] { return Lit() < 0; }, 3);
    }
    // A press that closed its window at once is scored when the next button lights.
    Seconds(6.5);
    EXPECT_EQ(coach().scorevalue, 100);
    EXPECT_TRUE(Logged("Mission Clear"));
    EXPECT_FALSE(Active("TrainBoard/Panel"));
    // The wait also gives a second win time to turn up, which the count of one below would catch.
    Seconds(3);
    EXPECT_TRUE(Success());
    EXPECT_EQ(Successes(), 1);
}

TEST_F(TrainingTest, AScorePastAHundredDoesNotWin) {
    // Set straight to 110, the score never stands at 100. The 3 s that follow end before the first
    // button lights at 4 s, so no press plays a part.
    coach().scorevalue = 110;
    Seconds(3);
    EXPECT_FALSE(Logged("Mission Clear"));
    EXPECT_EQ(Successes(), 0);
}

// The three items start hidden, so an active one shows that its Pick method ran. Each button calls
// its own Pick method rather than Onclick1, and Key makes them interactable by default, so it is
// the component's Update that has to refuse the ones not yet due.
std::string BathScene() {
    return "[" + std::string(R"(
    { "id": "soap", "name": "SoapFoam", "active": false },
    { "id": "shampoo", "name": "ShampooFoam", "active": false },
    { "id": "towel", "name": "TowelOn", "active": false },
    { "id": "bath", "name": "Bath", "components": [ { "type": "OnclickBoutton", "fields": {
        "Soap": { "ref": "soap" }, "Shampo": { "ref": "shampoo" }, "Towel": { "ref": "towel" },
        "BtnMenuPanel": { "ref": "menu" }, "SoapBtn": { "ref": "b_soap" },
        "ShampoBtn": { "ref": "b_shampoo" }, "TowelBtn": { "ref": "b_towel" } } } ] },
    )") +
           Board("BathBoard",
                 R"([ { "id": "menu", "name": "Menu" }, )" +
                     Key("b_shampoo", 0.2f, "bath", "OnclickBoutton", "PickShmpo") + "," +
                     Key("b_soap", 0.5f, "bath", "OnclickBoutton", "PickSoap") + "," +
                     Key("b_towel", 0.8f, "bath", "OnclickBoutton", "PickTowel") + "]") +
           "]";
}

// The flags say which items are shown after the last press, and checker says which step is then
// due.
struct BathCase {
    const char* name;
    std::vector<const char*> presses;
    bool shampoo, soap, towel;
    float checker;
};

class Bathing : public MiniGameTest, public ::testing::WithParamInterface<BathCase> {};

TEST_P(Bathing, ItemsWorkOnlyInTheirOrder) {
    const BathCase& c = GetParam();
    OpenWith(BathScene());
    for (const char* p : c.presses) {
        Press("BathBoard/" + std::string(p));
        // The frame lets Update turn the new checker into button states; without it the next item
        // would still be refused.
        Frames(1);
    }
    EXPECT_EQ(Active("ShampooFoam"), c.shampoo) << c.name;
    EXPECT_EQ(Active("SoapFoam"), c.soap) << c.name;
    EXPECT_EQ(Active("TowelOn"), c.towel) << c.name;
    EXPECT_EQ(Get<OnclickBoutton>("Bath").checker, c.checker) << c.name;
    // The static outlives a scene, so the addresses are compared to show that it holds this
    // scene's component and not one from an earlier case.
    EXPECT_EQ(OnclickBoutton::InstanceClick.get(), &Get<OnclickBoutton>("Bath"));
}

// InOrder takes checker through 1 and 2 back to 0, and soap hides the shampoo on the way. In
// SoapFirst both presses are refused at 0, so nothing changes. In the last two cases shampoo moves
// checker to 1, where only soap can be pressed, so the second press is refused and shampoo stays
// shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bathing,
    ::testing::Values(BathCase{"InOrder", {"b_shampoo", "b_soap", "b_towel"}, false, true, true, 0},
                      BathCase{"SoapFirst", {"b_soap", "b_towel"}, false, false, false, 0},
                      BathCase{
                          "TowelAfterShampoo", {"b_shampoo", "b_towel"}, true, false, false, 1},
                      BathCase{"ShampooTwice", {"b_shampoo", "b_shampoo"}, true, false, false, 1}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bb::test
