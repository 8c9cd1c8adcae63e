// A mission told in three scenes: each scene's success moves the level on to the next step,
// and only the last one's ends it.
#include "level/mission_stage.h"

#include <gtest/gtest.h>

#include "combat/mission_test_fixture.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// Steps A, B and C over the fixture's objectives of those names; B's end hides the HUD.
const char* kSteps = R"([
    { "id": "step_a", "name": "StepA", "components": [ { "type": "MissionStage", "fields": {
        "taskName": "A", "next": { "ref": "step_b" } } } ] },
    { "id": "step_b", "name": "StepB", "active": false, "components": [ { "type": "MissionStage",
        "fields": { "taskName": "B", "next": { "ref": "step_c" }, "onDone": [
          { "target": "gm", "component": "HUD_PopupManager", "method": "onHideHUD" } ] } } ] },
    { "id": "step_c", "name": "StepC", "active": false, "components": [ { "type": "MissionStage",
        "fields": { "taskName": "C" } } ] } ])";

class MissionSteps : public MissionTest {};

TEST_F(MissionSteps, EachScenesSuccessOpensTheNextStepAndTheLastWins) {
    OpenWith(kSteps);
    struct Step {
        const char* done;   // the step whose success this is
        const char* now;    // the objective current afterwards
        const char* shown;  // the step up afterwards
        bool hud;
    } steps[] = {{"A", "B", "StepB", true}, {"B", "C", "StepC", false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.done);
        // The scene's own ending switched the success camera on; the level goes on.
        Obj("EventCamera").SetActive(true);
        game().onSuccess();
        game().onSuccess();  // again in the same frame: still that step's
        EXPECT_EQ(level().ObjectiveName, s.now);
        EXPECT_TRUE(Active(s.shown));
        EXPECT_FALSE(Active(std::string("Step") + s.done));
        EXPECT_EQ(Shown("HUD"), s.hud);
        EXPECT_FALSE(Active("EventCamera"));
        EXPECT_FALSE(game().levelEnded());
        Frames(1);
    }
    EXPECT_EQ(Successes(), 0);
    const size_t wins = Played("win");
    game().onSuccess();
    EXPECT_TRUE(game().levelEnded());
    EXPECT_TRUE(Active("EventCamera"));
    EXPECT_EQ(Played("win"), wins + 1);
    Seconds(2.1);
    EXPECT_TRUE(Success());
    EXPECT_EQ(Successes(), 1);
}

}  // namespace
}  // namespace bb::test
