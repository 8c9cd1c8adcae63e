// The mini-game levels played through end to end: the brumbolt program on the game's own
// scenes, from the level selection, its buttons tapped as a player's fingers would. Games that
// light one of several buttons at random are played by tapping them all, so the scripts win
// whatever the seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/played_run.h"
#include "platform/store/settings_store.h"
#include "tests/testkit.h"

namespace bb::app {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class MiniGameLevels : public ::testing::TestWithParam<int> {
  protected:
    test::TempDir dir{"brumbolt-minigames"};

    Outcome Play(int level, const std::string& script, double seconds) {
        return PlayFromLevelSelection(dir.path(), level, script, seconds, GetParam());
    }
};

// `count` taps of `paths` in turn from `from`, `every` seconds apart.
std::string Taps(double from, double every, int count, const std::vector<std::string>& paths) {
    std::ostringstream s;
    for (int i = 0; i < count; ++i)
        s << "at " << from + every * i << " tap " << paths[i % paths.size()] << "\n";
    return s.str();
}

const std::string kOk = "at 12 click PopCanvas/StartOK\n";

// The classroom quiz's answers, one a second from 13 s.
std::string Answers(std::initializer_list<int> picks) {
    std::ostringstream s;
    double t = 13;
    for (int a : picks) s << "at " << t++ << " click Levels/Level15/Quiz/Answer" << a << "\n";
    return s.str();
}

// Gym day: into the gym, eighty quick taps of warm-up, every exercise button tapped twice a
// second through the training, then the lift: the bar filled and the weight held. Letting the
// weight go early loses.
TEST_P(MiniGameLevels, GymDay) {
    const std::string L = "Levels/Level10/";
    std::vector<std::string> training, lifting;
    for (const char* b : {"Situps", "Pushups", "Circles", "Belly"})
        training.push_back(L + "Training/TrainCanvas/Panel/" + b);
    for (int i = 1; i <= 4; ++i)
        lifting.push_back(L + "Lifting/LiftCanvas/Exercises/Gym" + std::to_string(i));
    const std::string workout = kOk + "at 12.5 place Monster -4 1.5 -2\n" +
                                Taps(13.5, 0.1, 90, {L + "WarmUp/WarmUpCanvas/TapButton"}) +
                                Taps(23, 0.125, 472, training) + Taps(82, 0.05, 100, lifting) +
                                "at 88 press " + L + "Lifting/LiftCanvas/Weight\n";
    struct Case {
        const char* name;
        double release;
        bool won;
    } cases[] = {{"held", 100, true}, {"let go", 93, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream release;
        release << "at " << c.release << " release " << L << "Lifting/LiftCanvas/Weight\n";
        Outcome r = Play(10, workout + release.str(), 104);
        ExpectEnd(r, c.won);
        EXPECT_TRUE(r.Logged("level clear")) << "warmed up";
        EXPECT_TRUE(r.Logged("Mission Clear")) << "trained";
        EXPECT_EQ(r.Logged("Time has run out!"), c.won);
    }
}

// The dance contest: onto the stage, where the street gives way to the contest half a second
// later, the houses of the third set around it. A player sees which button is lit; the script
// learns it from a run of its own stopped just after each light, then presses it. Pressing
// nothing loses the three lives.
TEST_P(MiniGameLevels, TheDanceContest) {
    const std::string L = "Levels/Level9/";
    const std::string dance = L + "Contest/DanceGame";
    const std::string arrive = kOk + "at 12.5 place Monster 4 1.5 1\n";
    const char* keys[] = {"Left", "Up", "Down", "Right"};
    // The contest starts at 13 s; its first light comes 3 s later, then one every 4 s.
    std::string presses;
    for (int k = 0; k < 10; ++k) {
        const double t = 16.5 + 4 * k;
        Outcome scout = Play(9, arrive + presses, t);
        ASSERT_EQ(scout.code, 0) << scout.out;
        const json lit = scout.Field(dance, "Lvl7scr", "currentval");
        ASSERT_TRUE(lit.is_number_integer()) << scout.out;
        std::ostringstream line;
        line << "at " << t << " click " << dance << "/DanceCanvas/" << keys[lit.get<int>()] << "\n";
        presses += line.str();
    }
    struct Case {
        const char* name;
        std::string script;
        bool won;
    } cases[] = {{"danced", arrive + presses, true}, {"stood still", arrive, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r = Play(9, c.script, 60);
        ExpectEnd(r, c.won);
        EXPECT_FALSE(r.Active(L + "EmptyStage"));
        EXPECT_TRUE(r.Active(L + "Contest"));
        EXPECT_TRUE(r.Active(L + "Street/Houses2"));
        EXPECT_FALSE(r.Active(L + "Street/Houses0"));
        EXPECT_EQ(r.Field(dance, "Lvl7scr", "score"), c.won ? 10 : 0);
    }
}

// Bath time: the soap and the towel refuse a tap before their turn; shampoo, soap and towel in
// order win. Stopping after the shampoo lets the soap's half minute run out.
TEST_P(MiniGameLevels, BathTimeAtNight) {
    const std::string B = "Levels/Level14/Bath/BathCanvas/";
    const std::string shampoo = kOk + "at 13 tap " + B + "Soap\nat 13.5 tap " + B +
                                "Towel\nat 14 click " + B + "Shampoo\nat 15 tap " + B + "Towel\n";
    struct Case {
        const char* name;
        std::string script;
        double seconds;
        bool won;
    } cases[] = {
        {"in order", shampoo + "at 16 click " + B + "Soap\nat 17 click " + B + "Towel\n", 25, true},
        {"no soap", shampoo, 52, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r = Play(14, c.script, c.seconds);
        ExpectEnd(r, c.won);
        EXPECT_TRUE(r.Logged("pick"));
        EXPECT_EQ(r.Active("Levels/Level14/Bathroom/TowelOn"), c.won);
        EXPECT_EQ(r.Active("Levels/Level14/Bathroom/ShampooFoam"), !c.won);
        EXPECT_FALSE(r.Active(B + "Menu"));
    }
}

// The classroom: the teacher's quiz comes up twelve seconds into the scene, just after OK; fewer
// than three right answers of four fail, and the picture games never come.
TEST_P(MiniGameLevels, TheClassroomQuiz) {
    Outcome r = Play(15, kOk + Answers({0, 0, 0, 0}), 22);
    ExpectEnd(r, false);
    EXPECT_EQ(r.Field("Levels/Level15/Quiz", "Quiz", "score"), 1);
    EXPECT_EQ(r.Field("Levels/Level15/Classroom/Teacher", "Animator", "enabled"), false)
        << "the teacher froze";
    EXPECT_FALSE(r.Field("Levels/Level15/Language", "Canvas", "enabled"));
}

// After the quiz, the picture games in the language chosen: the words, the pictures that talk,
// the two ordering boards, then the shapes sorted as they come up. Eight right shapes win; two
// wrong ones lose. A player sees which shape is up; the script learns the shuffled order from a
// run of its own stopped as the sorting begins.
TEST_P(MiniGameLevels, TheClassroomPictureGames) {
    const std::string L = "Levels/Level15/";
    auto games = [&](const std::string& lang) {
        const std::string V = L + lang + "/";
        std::ostringstream s;
        s << kOk << Answers({0, 1, 2, 0}) << "at 17 click " << L << "Language/" << lang << "\n"
          << "at 26 click " << V << "Labels/TapToStart\n";
        double t = 27;
        for (const char* p : {"Sun", "Star", "Ball", "Box"})
            s << "at " << t++ << " drag " << V << "Labels/" << p << " to " << V << "Labels/" << p
              << "Slot\n";
        s << "at 39 click " << V << "Describe/TapToStart\n";
        t = 40;
        for (const char* p : {"Apple", "Sea", "Moon"}) {
            s << "at " << t << " drag " << V << "Describe/" << p << " to " << V << "Describe/" << p
              << "Slot\n";
            t += 2;
        }
        s << "at 47 click " << L << "Order/TapToStart\n";
        t = 48;
        for (const char* p : {"0/Small", "0/Middle", "0/Big", "1/Morning", "1/Noon", "1/Night"})
            s << "at " << t++ << " drag " << L << "Order/Board" << p << " to " << L << "Order/Board"
              << p << "Slot\n";
        return s.str() + "at 54 click " + L + "Sort/TapToStart\n";
    };
    const char* shapes[] = {"Circle", "Star", "Square"};
    // The shape up at each turn, from the scout's shuffled order.
    auto sorting = [&](const std::string& prefix, std::initializer_list<bool> drops) {
        Outcome scout = Play(15, prefix, 54.2);
        const json order = scout.Field(L + "Sort", "ClassificationActivity", "list");
        EXPECT_EQ(order.size(), 9u) << scout.out;
        std::ostringstream s;
        double t = 55.2;
        int turn = 0;
        for (bool right : drops) {
            const int card = order.size() == 9 ? order[turn].get<int>() - 1 : 0;
            const std::string shape = shapes[card % 3], bin = shapes[(card + (right ? 0 : 1)) % 3];
            s << "at " << t << " drag " << L << "Sort/Card" << card << "/" << shape << " to " << L
              << "Sort/" << bin << "s\n";
            t += 1.2;
            turn += right;
        }
        return prefix + s.str();
    };
    struct Case {
        const char* name;
        const char* language;
        std::initializer_list<bool> drops;
        bool won;
    } cases[] = {
        {"sorted", "English", {true, true, true, true, true, true, true, true}, true},
        {"two wrong", "Arabic", {true, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r = Play(15, sorting(games(c.language), c.drops), c.won ? 70 : 62);
        ExpectEnd(r, c.won);
        EXPECT_TRUE(r.Logged("Labels is completed"));
        EXPECT_TRUE(r.Logged("IN PLayDescritption"));
        EXPECT_TRUE(r.Logged("Describe is completed"));
        EXPECT_TRUE(r.Logged("Order is completed"));
        EXPECT_EQ(r.Field(L + c.language + "/Describe", "LabelImagewithVideo", "Language"),
                  c.language);
        EXPECT_EQ(r.Field(L + "Sort", "ClassificationActivity", "RightDecisions"), c.won ? 8 : 1);
        EXPECT_EQ(r.Field(L + "Sort", "ClassificationActivity", "WrongDecision"), c.won ? 0 : 2);
        EXPECT_EQ(SettingsStore((dir / "data").string()).GetString("Language"), c.language);
        EXPECT_EQ(r.Active("PopCanvas/LevelUpPopup/Star3"), c.won) << "in good time";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MiniGameLevels, ::testing::Values(7, 11));

}  // namespace
}  // namespace bb::app
