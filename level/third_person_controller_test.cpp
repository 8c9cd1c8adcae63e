// The monster on foot: it walks where the joystick or the keys point, seen from the camera,
// turns to face its way, tells its animation controller its speed, and stands still while the
// joystick is locked. The camera rig stays behind it.
#include "level/third_person_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "level/follow_camera_rig.h"
#include "platform/core/input.h"
#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class MonsterTest : public EngineTest {
  protected:
    // A floor, the monster at the origin facing +z, a joystick reading the keys, and a camera
    // looking along `cameraYaw`.
    void Build(float cameraYaw, bool withRig = false) {
        const std::string rig = withRig
                                    ? R"(, "components": [ { "type": "FollowCameraRig", "fields": {
            "target": { "ref": "monster", "component": "Transform" } } }, { "type": "Camera" } ])"
                                    : R"(, "components": [ { "type": "Camera" } ])";
        Load(R"({ "scene": "T", "objects": [
          { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [
              { "type": "BoxCollider", "fields": { "size": [200, 1, 200] } } ] },
          { "id": "stick", "name": "Stick", "components": [ { "type": "Joystick" } ] },
          { "id": "cam", "name": "Cam", "transform": { "position": [0, 4, -8], "rotation": [20, )" +
             std::to_string(cameraYaw) + R"(, 0] })" + rig + R"( },
          { "id": "monster", "name": "Monster", "tag": "Player", "transform": { "position": [0, 1.5, 0] },
            "components": [
              { "type": "CharacterController", "fields": { "height": 3, "radius": 0.8 } },
              { "type": "Animator", "fields": { "controller": {
                  "parameters": [ { "name": "Speed", "type": "float" } ],
                  "layers": [ { "defaultState": "Idle", "states": [ { "name": "Idle" }, { "name": "Walk" } ],
                    "transitions": [ { "from": "Idle", "to": "Walk",
                      "conditions": [ { "parameter": "Speed", "mode": "Greater", "value": 0.1 } ] } ] } ] } } },
              { "type": "ThirdPersonController", "fields": { "joystick": { "ref": "stick", "component": "Joystick" },
                  "cameraTransform": { "ref": "cam", "component": "Transform" }, "moveSpeed": 6 } } ] } ] })");
        Frames(30);  // settles on the floor
    }
    Vector3 At() { return Obj("Monster").transform().position(); }
    Vector3 Facing() { return Obj("Monster").transform().forward(); }
    void Hold(const char* key, double seconds) {
        Input::QueueKey(key, true);
        Seconds(seconds);
        Input::QueueKey(key, false);
        Frames(1);
    }
};

// Forward is the camera's view along the ground, whichever way the camera looks.
TEST_F(MonsterTest, WalksAlongTheCamerasViewAndTurnsToItsWay) {
    struct Case {
        float cameraYaw;
        const char* key;
        Vector3 way;
    };
    const Case cases[] = {{0, "W", {0, 0, 1}},   {0, "D", {1, 0, 0}},   {90, "W", {1, 0, 0}},
                          {90, "S", {-1, 0, 0}}, {180, "A", {1, 0, 0}}, {-90, "Up", {-1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cameraYaw << " " << c.key);
        Build(c.cameraYaw);
        const Vector3 from = At();
        Hold(c.key, 1);
        const Vector3 moved = At() - from;
        EXPECT_NEAR(moved.x, c.way.x * 6, 0.3);
        EXPECT_NEAR(moved.z, c.way.z * 6, 0.3);
        EXPECT_NEAR(At().y, 1.5, 0.1) << "it walks on the floor";
        EXPECT_NEAR(glm::dot(Facing(), c.way), 1, 1e-3);
    }
}

TEST_F(MonsterTest, ItsAnimationControllerGetsItsSpeed) {
    Build(0);
    auto& animator = *Obj("Monster").GetComponent<Animator>();
    Input::QueueKey("W", true);
    Frames(10);
    EXPECT_NEAR(animator.GetFloat("Speed"), 6, 1e-4);
    EXPECT_EQ(animator.GetCurrentStateName(), "Walk");
    Input::QueueKey("W", false);
    Frames(1);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0);
}

// The HUD locks and recentres the joystick when it takes the controls away: the monster stops.
TEST_F(MonsterTest, ALockedJoystickHoldsTheMonster) {
    Build(0);
    Get<Joystick>("Stick").SetLockInput(true);
    const Vector3 from = At();
    const Quaternion facing = Obj("Monster").transform().rotation();
    Hold("D", 1);
    EXPECT_NEAR(glm::length(At() - from), 0, 0.02);
    EXPECT_NEAR(std::abs(glm::dot(Obj("Monster").transform().rotation(), facing)), 1, 1e-5);
    EXPECT_FLOAT_EQ(Get<ThirdPersonController>("Monster").speed, 0);
}

TEST_F(MonsterTest, ItStandsStillWhileTheGameIsPaused) {
    Build(0);
    Input::QueueKey("W", true);
    Frames(1);
    const Vector3 from = At();
    Time::timeScale = 0;
    Frames(60);
    EXPECT_NEAR(glm::length(At() - from), 0, 1e-4);
    Time::timeScale = 1;
    Input::QueueKey("W", false);
}

// The rig settles behind and above the monster and follows it round a turn.
TEST_F(MonsterTest, TheCameraRigFollowsBehind) {
    Build(0, true);
    auto& rig = Get<FollowCameraRig>("Cam");
    const Transform& cam = Obj("Cam").transform();
    Hold("W", 2);
    Frames(120);
    Vector3 behind = At() - cam.position();
    EXPECT_NEAR(behind.z, rig.distance, 0.1);
    EXPECT_NEAR(-behind.y, rig.height, 0.2);
    EXPECT_NEAR(behind.x, 0, 0.1);
    EXPECT_GT(glm::dot(cam.forward(), glm::normalize(behind)), 0.95f) << "it looks at the monster";

    Hold("D", 0.5);  // the monster turns off to the right
    Frames(600);
    const Vector3 facing = Facing();
    ASSERT_LT(facing.z, 0.9f);
    behind = At() - cam.position();
    EXPECT_NEAR(behind.x, facing.x * rig.distance, 0.1) << "swung round behind it";
    EXPECT_NEAR(behind.z, facing.z * rig.distance, 0.1);
}

}  // namespace
}  // namespace bb::test
