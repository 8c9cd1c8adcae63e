// The slippery park played through end to end: the brumbolt program on the game's own scenes,
// from the level selection, the monster moved along as a player would walk it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/played_run.h"
#include "platform/store/settings_store.h"
#include "tests/testkit.h"

namespace bb::app {
namespace {
namespace fs = std::filesystem;

class ParkLevel : public ::testing::TestWithParam<int> {
  protected:
    test::TempDir dir{"brumbolt-park"};
    fs::path data = dir / "data";

    Outcome Play(const std::string& script, double seconds) {
        return PlayFromLevelSelection(dir.path(), 17, "at 12 click PopCanvas/StartOK\n" + script,
                                      seconds, GetParam());
    }
    int Stored(const std::string& key) { return SettingsStore(data.string()).GetInt(key); }
};

// Along the footprints to the windmill, which brings out the banana skin and opens the gate.
const std::string kTrail =
    "at 13 place Monster 2 1.5 -11\nat 14 place Monster 6.5 1.5 -5\nat 15 place Monster 8 1.5 1\n";

// Behind the skin and straight on: it slides under the jogger, who slips, and the level is won
// with time to spare. The gate wins too, without the laugh; the pond and the timer lose.
TEST_P(ParkLevel, WonByTheSkinOrTheGateLostInThePondOrOnTime) {
    const std::string T = "Levels/Level17/Park/";
    enum End { kWon, kLost, kPlaying };
    struct Case {
        const char* name;
        std::string script;
        double seconds;
        End end;
        bool laughed;
    } cases[] = {
        {"the skin",
         kTrail + "at 16 place Monster 0 1.5 1.5\nat 16.2 key W down\nat 17.5 key W up\n", 24, kWon,
         true},
        {"the gate", kTrail + "at 16 place Monster 0 1.5 14\nat 16.2 key W down\nat 17 key W up\n",
         24, kWon, false},
        // Nothing ends the level before the trail is walked: the gate is still shut.
        {"the gate first", "at 13 place Monster 0 1.5 14\nat 13.2 key W down\nat 14 key W up\n", 18,
         kPlaying, false},
        {"the pond", kTrail + "at 16 place Monster 10 1.5 -10\n", 24, kLost, false},
        {"the time", kTrail, 92, kLost, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        Outcome r = Play(c.script, c.seconds);
        if (c.end == kPlaying) {
            ASSERT_EQ(r.code, 0) << r.out;
            EXPECT_FALSE(r.Active("PopCanvas/LevelUpPopup"));
            EXPECT_FALSE(r.Active("PopCanvas/LevelFailPopup"));
        } else {
            ExpectEnd(r, c.end == kWon);
        }
        EXPECT_EQ(r.Active(T + "Laugh"), c.laughed);
        EXPECT_EQ(Stored("stars17"), c.end == kWon ? 3 : 0);
    }
}

// The boy walking his round meets the slippery patch and his slipping double takes his place;
// the girl on the merry-go-round comes by her waiting friend, who hops on; the screen's star
// spins.
TEST_P(ParkLevel, TheParkGoesOnByItself) {
    Outcome r = Play("", 26);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(r.Active("Levels/Level17/Park/BoyRound/Boy"));
    EXPECT_TRUE(r.Active("Levels/Level17/Park/BoySlipping"));
    EXPECT_FALSE(r.Active("Levels/Level17/Park/Friend"));
    EXPECT_TRUE(r.Active("Levels/Level17/Park/HopOn"));
    const nlohmann::json* star = r.Object("Levels/Level17/ParkCanvas/Spinner");
    ASSERT_TRUE(star);
    EXPECT_NE((*star)["rotation"][2], 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ParkLevel, ::testing::Values(1, 7));

}  // namespace
}  // namespace bb::app
