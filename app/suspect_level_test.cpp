// The suspect in the school yard played through end to end: the brumbolt program on the game's
// own scenes, from the level selection, the monster moved along as a player would walk it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/played_run.h"
#include "platform/store/settings_store.h"
#include "tests/testkit.h"

namespace bb::app {
namespace {
namespace fs = std::filesystem;

class SuspectLevel : public ::testing::TestWithParam<int> {
  protected:
    test::TempDir dir{"brumbolt-suspect"};
    fs::path data = dir / "data";

    // Level 16 chosen, then the mode's button of the level selection (2 easy, 3 medium,
    // 4 difficult), which plays it.
    Outcome Play(const std::string& script, double seconds, int mode) {
        {
            SettingsStore store(data.string());
            store.SetInt("openlevel", 18);
            store.SetInt("key", 16);
        }
        const char* button[] = {"Easy", "Medium", "Difficult"};
        std::ofstream(dir / "script.txt") << "at 0.1 click LevelSelection/Modes/"
                                          << button[mode - 2] << "\nat 13 click PopCanvas/StartOK\n"
                                          << script;
        const std::string dump = (dir / "dump.json").string();
        fs::remove(dump);
        const std::string cmd = std::string(BB_BRUMBOLT) +
                                " --headless --scene levelselecion --seed " +
                                std::to_string(GetParam()) + " --data-dir " + data.string() +
                                " --script " + (dir / "script.txt").string() + " --dump " + dump +
                                " --seconds " + std::to_string(seconds) + " 2>&1";
        return Outcome::Run(cmd, dump);
    }
};

const std::string L = "Levels/Level16/";

// From `at` on: round the teacher by the left fence to the two men, and the answer.
std::string Approach(double at, const char* answer) {
    std::ostringstream s;
    s << "at " << at << " place Monster -52 1.5 30\n"
      << "at " << at + 1 << " place Monster -52 1.5 44\n"
      << "at " << at + 2 << " place Monster -40 1.5 46.5\n"
      << "at " << at + 3 << " click " << L << "Step1Identify/IdentifyCanvas/Answers/" << answer
      << "\n";
    return s.str();
}

// The right answer, then the thief shoved in half steps from where he stands onto the cage
// spot, a step back out of the red ring, and the call at the phone.
std::string Mission(double at) {
    std::ostringstream s;
    s << Approach(at, "RedCap");
    const double tx = -42, tz = 48, sx = -49, sz = 51;  // the thief, the spot
    const double len = std::hypot(sx - tx, sz - tz), dx = (sx - tx) / len, dz = (sz - tz) / len;
    double t = at + 4;
    for (double d = -1.0; d <= len - 1.6 + 1e-9; d += 0.5, t += 0.1)
        s << "at " << t << " place Monster " << tx + dx * d << " 1.5 " << tz + dz * d << "\n";
    s << "at " << t << " place Monster " << sx - dx * 1.6 << " 1.5 " << sz - dz * 1.6 << "\n"
      << "at " << t + 0.5 << " place Monster " << sx - dx * 4 << " 1.5 " << sz - dz * 4 << "\n"
      << "at " << t + 1.5 << " place Monster -43 1.5 52.5\n"
      << "at " << t + 2.5 << " click " << L << "Step3Police/PoliceCanvas/CallPolice\n";
    return s.str();
}

// Won in any mode by keeping clear of the teacher; lost on the wrong answer; caught on the way
// (a difficult teacher reaches from 5 units), tried again from the gate and still won. The
// teacher's reach is the mode's chosen on the level selection.
TEST_P(SuspectLevel, IdentifyCageAndCallThePolice) {
    const std::string caught =
        "at 14 place Monster -40 1.5 34\nat 17 click " + L + "FailCamera/CaughtCanvas/Resume\n";
    struct Case {
        const char* name;
        std::string script;
        int mode;
        bool won, caught;
    } cases[] = {{"won, easy", Mission(14), 2, true, false},
                 {"won, difficult", Mission(14), 4, true, false},
                 {"wrong answer", Approach(14, "BlueCoat"), 3, false, false},
                 {"caught, tried again, won", caught + Mission(18), 4, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r = Play(c.script, 40, c.mode);
        ExpectEnd(r, c.won);
        EXPECT_EQ(r.Field(L + "YardTeacher", "teachercaught11", "x"), c.mode + (c.mode > 2));
        EXPECT_FALSE(r.Active(L + "FailCamera"));
        EXPECT_EQ(r.Active(L + "YardTeacher/Footsteps"), !c.caught) << "a catch silences them";
        EXPECT_EQ(r.Active(L + "Police/ThiefLedAway"), c.won);
        EXPECT_EQ(r.Active(L + "Cage"), c.won);
        EXPECT_EQ(r.Active("PopCanvas/LevelUpPopup/Star3"), c.won) << "quick enough for three";
        EXPECT_EQ(r.Field("Monster", "Animator", "currentStates").dump().find("SkiDanceLoop") !=
                      std::string::npos,
                  c.won);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SuspectLevel, ::testing::Values(1, 7));

}  // namespace
}  // namespace bb::app
