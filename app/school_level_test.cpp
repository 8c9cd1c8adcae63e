// The school corridors played through end to end: the brumbolt program on the game's own
// scenes, from the level selection, the monster moved along as a player would walk it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/played_run.h"
#include "platform/store/settings_store.h"
#include "tests/testkit.h"

namespace bb::app {
namespace {
namespace fs = std::filesystem;

class SchoolLevel : public ::testing::TestWithParam<int> {
  protected:
    test::TempDir dir{"brumbolt-school"};

    Outcome Play(int level, const std::string& script, double seconds, int mode) {
        std::map<std::string, int> stored;
        if (mode) stored["clowns"] = mode;
        return PlayFromLevelSelection(dir.path(), level, script, seconds, GetParam(), stored);
    }
};

const std::string kOk = "at 12 click PopCanvas/StartOK\n";

// Round the teachers' corridors, well out of their reach, to the exit: won in every mode. Down
// the middle, the head teacher comes after the monster and catches it. How close it has to get
// depends on the mode: a hard teacher catches from further away, so sooner.
TEST_P(SchoolLevel, SneakingPastTheTeachers) {
    const std::string T = "Levels/Level11/";
    const std::string sneak = kOk +
                              "at 13 place Monster -14 1.5 -6\nat 15 place Monster -14 1.5 10\n" +
                              "at 17 place Monster 0 1.5 18\n";
    const std::string caught = kOk + "at 13 place Monster 0 1.5 -3\n";
    struct Case {
        const char* name;
        std::string script;
        int mode;
        bool won;
    } cases[] = {{"sneaked, easy", sneak, 2, true},
                 {"sneaked, difficult", sneak, 4, true},
                 {"down the middle, easy", caught, 2, false},
                 {"down the middle, difficult", caught, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r = Play(11, c.script, 24, c.mode);
        ExpectEnd(r, c.won);
        EXPECT_EQ(r.Field(T + "Headteacher", "teachercaught11", "x"), c.mode == 4 ? 5 : 2);
        EXPECT_EQ(r.Logged("follow"), !c.won && c.mode == 2) << "a hard teacher reaches at once";
        EXPECT_EQ(r.Active(T + "FailCamera/CaughtCanvas"), !c.won);
    }
}

// Caught, the player takes the failure screen's "Try again": the failure screen and camera go,
// the monster is back at the start of the corridors and can walk on. Caught once more, the
// screen offers it again; the second time round the monster sneaks past and wins the level.
TEST_P(SchoolLevel, TryAgainAfterACatchAndStillWin) {
    const std::string T = "Levels/Level11/";
    const std::string resume = " click " + T + "FailCamera/CaughtCanvas/Resume\n";
    Outcome r = Play(11,
                     kOk + "at 13 place Monster 0 1.5 -3\nat 16" + resume +
                         "at 17 place Monster 0 1.5 -3\nat 21" + resume +
                         "at 22 place Monster -14 1.5 -6\nat 24 place Monster -14 1.5 10\n" +
                         "at 26 place Monster 0 1.5 18\n",
                     32, 3);
    ExpectEnd(r, true);
    EXPECT_FALSE(r.Active(T + "FailCamera"));
    EXPECT_FALSE(r.Active(T + "CaughtSound")) << "caught on the way";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SchoolLevel, ::testing::Values(1, 7));

}  // namespace
}  // namespace bb::app
