// Flag day played through end to end: the brumbolt program on the game's own scenes, from the
// level selection, driving the parade car up the avenue as a player would with the keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/played_run.h"
#include "platform/store/settings_store.h"
#include "tests/testkit.h"

namespace bb::app {
namespace {
namespace fs = std::filesystem;

class FlagDay : public ::testing::Test {
  protected:
    test::TempDir dir{"brumbolt-flagday"};
    fs::path data = dir / "data";  // where PlayFromLevelSelection keeps the store

    Outcome Play(const std::string& script, double seconds) {
        return PlayFromLevelSelection(dir.path(), 18, script, seconds, 7);
    }
};

const std::string T = "Levels/Level18/";
// OK comes up 11 s into the run, after the typed description; the car starts on the avenue.
const std::string kOk = "at 12 click PopCanvas/StartOK\n";
// Up the avenue through the three gates, braking into the grandstand's volume.
const std::string kDrive =
    "at 12.5 key W down\nat 20.5 key W up\nat 20.5 key S down\nat 22 key S up\n";

// On the way the tip is put away, the character panel opened and closed, and the steering
// switched to tilting; at the grandstand the flag goes up and wins the level twelve seconds on.
TEST_F(FlagDay, TheParadeEndsWithTheFlagRaised) {
    Outcome r = Play(kOk + "at 12.2 click " + T + "ParadeHUD/Tip/GotIt\n" + "at 13 click " + T +
                         "ParadeHUD/Costume\nat 13.5 click " + T +
                         "ParadeHUD/CharacterPanel/Card/Select\n" + kDrive +
                         "at 14 click VehicleCanvas/Steering\n"
                         "at 14.2 click VehicleCanvas/SteeringPopup/Tilt\n",
                     36);
    ExpectEnd(r, true);
    EXPECT_TRUE(r.Active(T + "Ceremony"));
    EXPECT_GT((*r.Object(T + "Grandstand/Flag"))["position"][1].get<double>(), 9) << "raised";
    EXPECT_FALSE(r.Active(T + "ParadeHUD/Tip"));
    EXPECT_FALSE(r.Active(T + "ParadeHUD/CharacterPanel"));
    EXPECT_FALSE(r.Active("HUD/TimerPanel")) << "the time display stays away after the panel";
    EXPECT_TRUE(r.Active("VehicleCanvas/TiltHint"));
    EXPECT_FALSE(r.Active("VehicleCanvas/SteerLeft"));
    EXPECT_TRUE(r.Active("PopCanvas/LevelUpPopup/Star3"));
    EXPECT_EQ(SettingsStore(data.string()).GetInt("openlevel"), 18);
}

// Left standing at the start, the parade never gets through its gates: time runs out.
TEST_F(FlagDay, AParadeThatNeverLeavesRunsOutOfTime) {
    Outcome r = Play(kOk, 50);
    ExpectEnd(r, false);
    EXPECT_FALSE(r.Active(T + "Ceremony"));
    EXPECT_TRUE(r.Active(T + "Checkpoints/Gate1")) << "no gate passed";
}

}  // namespace
}  // namespace bb::app
