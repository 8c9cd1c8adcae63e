// The transporter's jump on a scene of its own: the managers it expects on the one object
// tagged "GameManager" (held still, so only the fader runs), the monster, two environments and
// a chain of two members.
#include "checkpoints/transponder.h"

#include <gmock/gmock.h>

#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/packages/screen_fader.h"
#include "platform/physics/box_collider.h"
#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

std::string Scene(bool newEnvActive, bool withLevelManager, bool withHud) {
    return std::string(R"({ "scene": "T", "objects": [
      { "id": "fader", "name": "Fader", "components": [
          { "type": "ScreenFader", "fields": { "startCovered": false } } ] },
      { "name": "Managers", "tag": "GameManager", "components": [)") +
           (withLevelManager ? R"({ "type": "LevelManager", "enabled": false },)" : "") +
           (withHud ? R"(
          { "type": "HUD_PopupManager", "enabled": false,
            "fields": { "fader": { "ref": "fader", "component": "ScreenFader" } } })"
                    : R"({ "type": "Animator" })") +
           R"( ] },
      { "name": "Monster", "tag": "Player", "components": [ { "type": "BoxCollider" } ] },
      { "id": "target", "name": "Target",
        "transform": { "position": [40, 2, -7], "rotation": [0, 90, 0], "scale": [1, 1, 1] } },
      { "id": "old", "name": "OldEnv" },
      { "id": "new", "name": "NewEnv", "active": )" +
           (newEnvActive ? "true" : "false") + R"( },
      { "name": "Chain", "children": [
          { "name": "Jump", "components": [
              { "type": "BoxCollider", "fields": { "isTrigger": true } },
              { "type": "Transponder", "fields": {
                  "TargetLocation": { "ref": "target", "component": "Transform" },
                  "OldEnv": { "ref": "old" }, "NewEnv": { "ref": "new" } } } ] },
          { "name": "Next", "active": false } ] } ] })";
}

class TransponderTest : public EngineTest {
  protected:
    void Open(bool newEnvActive = false, bool withLevelManager = true, bool withHud = true) {
        Load(Scene(newEnvActive, withLevelManager, withHud));
        Frames(1);
    }
    float Cover() { return Get<ScreenFader>("Fader").cover; }
    Vector3 Where() { return Obj("Monster").transform().position(); }
    void Enter() { Get<Transponder>("Chain/Jump").OnTriggerEnter(Get<BoxCollider>("Monster")); }
};

// Covered after 1 s, the monster put at the target at 0.5 s under a half cover, the
// environments swapped once, the next member armed at 1 s, the screen clear at 2 s.
TEST_F(TransponderTest, JumpsBehindTheFadeAndHandsOver) {
    Open();
    Ref<GameObject> jump = &Obj("Chain/Jump");
    Ref<GameObject> next = &Obj("Chain/Next");
    Enter();
    Seconds(0.45);
    EXPECT_NEAR(Where().x, 0, 1e-4);
    Seconds(0.1);
    EXPECT_NEAR(Where().x, 40, 1e-4);
    EXPECT_NEAR(Where().y, 2, 1e-4);
    EXPECT_NEAR(Where().z, -7, 1e-4);
    EXPECT_NEAR(Obj("Monster").transform().forward().x, 1, 1e-3);
    EXPECT_GT(Cover(), 0.3f);
    EXPECT_LT(Cover(), 0.7f);
    EXPECT_TRUE(Obj("NewEnv").activeSelf());
    EXPECT_FALSE(Obj("OldEnv").activeSelf());
    EXPECT_FALSE(next->activeSelf());
    Seconds(0.45);
    EXPECT_NEAR(Cover(), 1, 1e-3);
    Seconds(0.05);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(jump);
    EXPECT_LT(Cover(), 1);  // the uncover follows the cover at once
    Seconds(1);
    EXPECT_NEAR(Cover(), 0, 1e-3);
    EXPECT_TRUE(Obj("NewEnv").activeSelf());
}

// Both environments showing: the monster still jumps, neither is switched.
TEST_F(TransponderTest, BothEnvironmentsShownStayAsTheyAre) {
    Open(true);
    Enter();
    Seconds(1.1);
    EXPECT_NEAR(Where().x, 40, 1e-4);
    EXPECT_TRUE(Obj("NewEnv").activeSelf());
    EXPECT_TRUE(Obj("OldEnv").activeSelf());
}

// The level scene keeps its level manager on an object of its own, so only the HUD (with the
// fader) is needed beside the game manager; without it nothing happens: no cover, no jump, no
// hand-over.
TEST_F(TransponderTest, NeedsTheHudButNotALevelManagerBesideIt) {
    Open(false, false);
    Enter();
    Seconds(1.1);
    EXPECT_NEAR(Where().x, 40, 1e-4);
    EXPECT_TRUE(Obj("Chain/Next").activeSelf());

    Open(false, true, false);
    Enter();
    Seconds(2.5);
    EXPECT_EQ(Cover(), 0);
    EXPECT_NEAR(Where().x, 0, 1e-4);
    EXPECT_FALSE(Obj("Chain/Next").activeSelf());
    EXPECT_FALSE(Obj("NewEnv").activeSelf());
}

// Other bodies do not use the transporter.
TEST_F(TransponderTest, OnlyTheMonsterJumps) {
    Open();
    auto crate = GameObject::Create("Crate");
    auto& box = crate->AddComponent<BoxCollider>();
    Get<Transponder>("Chain/Jump").OnTriggerEnter(box);
    Seconds(2.5);
    EXPECT_EQ(Cover(), 0);
    EXPECT_FALSE(Obj("Chain/Next").activeSelf());
}

}  // namespace
}  // namespace bb::test
