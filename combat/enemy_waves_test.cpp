// The waves of a fighting level: the first waits for the HUD, the next comes when the last is
// down or has fought long enough; and the fighting kit's reports with no tally in the scene.
#include "combat/enemy_waves.h"

#include <gtest/gtest.h>

#include "combat/deathcounts.h"
#include "platform/core/log.h"
#include "platform/packages/combatant_status.h"
#include "platform/ui/canvas.h"
#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

using WavesTest = EngineTest;

// Builds the JSON of one inactive wave whose enemies are named E0, E1 and so on, so a test reaches
// them by paths such as "W1/E0". Each has 10 hit points, which a single TakeHit(10) uses up.
std::string Wave(const std::string& id, int enemies) {
    std::string s =
        R"({ "id": ")" + id + R"(", "name": ")" + id + R"(", "active": false, "children": [)";
    for (int i = 0; i < enemies; ++i)
        s += std::string(i ? "," : "") + R"({ "name": "E)" + std::to_string(i) +
             R"(", "tag": "Enemy", "components": [ { "type": "CombatantStatus",
                "fields": { "hitPoints": 10, "fallOnDeath": false } } ] })";
    return s + "] }";
}

TEST_F(WavesTest, EachWaveComesWhenTheLastIsDownOrHasFoughtItsTime) {
    // W1 gets two enemies so that one falling can be told apart from the whole wave being down.
    Load(R"({ "scene": "T", "objects": [
        { "id": "hud", "name": "HUD", "components": [ { "type": "Canvas", "fields": { "enabled": false } } ] },
        { "name": "Waves", "components": [ { "type": "EnemyWaves", "fields": {
            "hud": { "ref": "hud", "component": "Canvas" }, "firstWaveDelay": 1, "maxWaveTime": 5,
            "waves": [ { "ref": "W1" }, { "ref": "W2" }, { "ref": "W3" } ] } } ] },
        )" +
         Wave("W1", 2) + "," + Wave("W2", 1) + "," + Wave("W3", 1) + "] }");
    auto& waves = Get<EnemyWaves>("Waves");
    // Three seconds is well past the 1 s delay, so a delay counted from the load would have sent
    // W1 by now.
    Seconds(3);
    EXPECT_EQ(waves.sent, 0) << "play has not begun";
    Get<Canvas>("HUD").SetEnabled(true);
    // The two waits bracket the delay counted from the HUD: 0.9 s is short of 1 s, 1.1 s is past
    // it.
    Seconds(0.9);
    EXPECT_EQ(waves.sent, 0);
    Seconds(0.2);
    ASSERT_EQ(waves.sent, 1);
    EXPECT_TRUE(Obj("W1").activeSelf());
    Get<CombatantStatus>("W1/E0").TakeHit(10);
    Frames(2);
    EXPECT_EQ(waves.sent, 1) << "one of the wave still stands";
    Get<CombatantStatus>("W1/E1").TakeHit(10);
    Frames(2);
    EXPECT_EQ(waves.sent, 2);
    // W2's enemy is never hit, so only the 5 s limit can bring W3: 4.9 s falls short of it and the
    // next 0.2 s passes it.
    Seconds(4.9);
    EXPECT_EQ(waves.sent, 2);
    Seconds(0.2);
    EXPECT_EQ(waves.sent, 3) << "the second wave fought its time";
}

// Hits and deaths in a scene whose tally has gone with the last scene are dropped quietly.
TEST_F(WavesTest, ReportsWithNoTallyInTheSceneAreDropped) {
    // This first scene is here to fill deathcounts::instance, so the check after the second load
    // shows that the tally went with its scene.
    Load(R"({ "scene": "T", "objects": [ { "name": "Tally", "components": [
        { "type": "deathcounts", "fields": { "lvlno": 0 } } ] } ] })");
    Frames(1);
    EXPECT_TRUE(deathcounts::instance);
    Load(R"({ "scene": "T2", "objects": [
        { "name": "Monster", "tag": "Player", "components": [ { "type": "CombatantStatus" } ] },
        { "name": "Grunt", "tag": "Enemy", "components": [ { "type": "CombatantStatus",
            "fields": { "hitPoints": 5, "fallOnDeath": false } } ] } ] })");
    Frames(1);
    EXPECT_FALSE(deathcounts::instance);
    // Drops what loading may have logged, so the count at the end covers only the hits.
    Debug::Clear();
    Get<CombatantStatus>("Monster").TakeHit(20);
    // 20 against 5 hit points kills the grunt, so a death is reported as well as a hit.
    Get<CombatantStatus>("Grunt").TakeHit(20);
    Frames(1);
    EXPECT_TRUE(Get<CombatantStatus>("Grunt").dead);
    EXPECT_EQ(Debug::Texts().size(), 0u) << ::testing::PrintToString(Debug::Texts());
}

}  // namespace
}  // namespace bb::test
