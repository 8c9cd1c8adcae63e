// The rescue and chase levels played through end to end: the brumbolt program on the game's own
// scenes, from the level selection, driven by scripts as a player's fingers would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/played_run.h"
#include "platform/store/settings_store.h"
#include "tests/testkit.h"

namespace bb::app {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

using Played = Outcome;

class Missions : public ::testing::Test {
  protected:
    test::TempDir dir{"brumbolt-missions"};
    fs::path data = dir / "data";  // where PlayFromLevelSelection keeps the store

    // Level n chosen on the level selection, then `script`; every level is open.
    Played Play(int level, const std::string& script, double seconds) {
        return PlayFromLevelSelection(dir.path(), level, script, seconds, 7);
    }
    int Stored(const std::string& key) { return SettingsStore(data.string()).GetInt(key); }
};

struct Case {
    const char* name;
    std::string script;
    double seconds;
    bool won;
};

// OK comes up 11 s into the run, after the typed description.
const std::string kOk = "at 12 click PopCanvas/StartOK\n";

// Fire on the roof: walk into the debris and the man is freed; stand about and the minute runs
// out. The won run goes on well past the minute.
TEST_F(Missions, FireOnTheRoof) {
    const Case cases[] = {
        {"pushed", kOk + "at 12.5 place Monster 14 1.5 11\nat 13 key W down\nat 15 key W up\n", 80,
         true},
        {"too late", kOk, 76, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played r = Play(4, c.script, c.seconds);
        ExpectEnd(r, c.won);
        EXPECT_EQ(r.Z("Levels/Level4/Debris") < 15, c.won) << "the debris pushed back";
        if (c.won) {
            EXPECT_EQ(Stored("openlevel"), 18);
            EXPECT_TRUE(r.Active("PopCanvas/LevelUpPopup/Star3"));
        }
    }
}

// The runaway truck: over the brake strip in the loaded truck, out, up to the crawling car and
// STOP; or a sharp turn at speed that throws a crate off, which loses at once.
TEST_F(Missions, TheRunawayTruck) {
    const std::string drive = kOk + "at 12.5 key W down\n";
    const Case cases[] = {
        {"stopped",
         drive + "at 16 key W up\nat 17 key S down\nat 18 key S up\n"
                 "at 19 click VehicleCanvas/GetOutOfCar\nat 21 place Monster -11 1.5 31\n"
                 "at 22 click Levels/Level7/StopCanvas/StopButton\n",
         100, true},
        {"crate lost", drive + "at 17 key D down\nat 19 key D up\nat 19 key W up\n", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played r = Play(7, c.script, c.seconds);
        ExpectEnd(r, c.won);
        // The strip braked the runaway car in both runs: it crawls, or stands once stopped.
        const json* car = r.Object("Levels/Level7/RunawayCar");
        ASSERT_TRUE(car);
        for (auto& comp : (*car)["components"]) {
            if (comp["type"] == "Rigidbody") {
                EXPECT_FLOAT_EQ(comp["fields"]["drag"].get<float>(), 10);
            }
        }
        if (c.won) {
            EXPECT_TRUE(r.Active("PopCanvas/LevelUpPopup/Star3"));
        } else {
            EXPECT_FALSE(r.Logged("Ads: interstitial at placement 4")) << "no failure sequence";
        }
    }
}

// The chase: a minute on foot with the criminal's car hunting the monster, then the patrol car
// arrives and the criminal's car is rammed five times: back off, drive in, again. Left unrammed,
// the second objective's minute runs out.
TEST_F(Missions, TheChase) {
    const std::string minute =
        kOk + "at 73 place Monster 0.6 1.5 40.2\nat 74 click PlayerControls/SitInCar\n";
    std::string rams = minute + "at 76 key W down\nat 78.5 key W up\n";
    for (int i = 0; i < 4; ++i) {
        const double t = 78.5 + 3 * i;
        rams += "at " + std::to_string(t) + " key S down\nat " + std::to_string(t + 1.5) +
                " key S up\nat " + std::to_string(t + 1.5) + " key W down\nat " +
                std::to_string(t + 3) + " key W up\n";
    }
    const Case cases[] = {
        {"rammed", rams, 95, true},
        {"never rammed", minute, 136, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played r = Play(13, c.script, c.seconds);
        ExpectEnd(r, c.won);
        EXPECT_TRUE(r.Logged("Time has run out!")) << r.out;
        EXPECT_TRUE(r.Active("Levels/Level13/Backup/PatrolCar")) << "the minute handed over";
        EXPECT_EQ(r.Logged("levelup"), c.won) << r.out;
        if (c.won) {
            EXPECT_TRUE(r.Logged("0"));
            EXPECT_EQ(Stored("openlevel"), 18);
            EXPECT_TRUE(r.Active("PopCanvas/LevelUpPopup/Star3"));
        }
    }
}

}  // namespace
}  // namespace bb::app
