// The opening-cutscene and success cameras, measured frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "level/event_camera.h"
#include "level/follow_camera_rig.h"
#include "level/level_start_cutscene.h"
#include "platform/anim/animator.h"
#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

std::string Vec(const Vector3& v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           "]";
}

// A camera at `from` with its first child at `child` (local), a target at `target`.
std::string CutsceneScene(const std::string& type, const Vector3& from, const Vector3& target,
                          float speed, float stop, const std::string& extra = "") {
    return R"({ "scene": "Cut", "objects": [
      { "id": "target", "name": "Target", "transform": { "position": )" +
           Vec(target) + R"( } },
      { "name": "Cam", "transform": { "position": )" +
           Vec(from) + R"( },
        "components": [ { "type": "LevelStartCutscene", "fields": { "cutSceneType": ")" +
           type + R"(",
          "Target": { "ref": "target", "component": "Transform" }, "Speed": )" +
           std::to_string(speed) + R"(, "StopDistance": )" + std::to_string(stop) + R"( } } )" +
           extra + R"( ],
        "children": [ { "name": "Behind", "transform": { "position": [0, 0, -2] } } ] } ] })";
}

class Cutscene : public EngineTest {
  protected:
    Transform& Cam() { return Obj("Cam").transform(); }
};

// P moves by (T - P) * Speed * 0.1 * dt each frame, clamped, until within StopDistance.
TEST_F(Cutscene, LerpForwardClosesAFixedShareOfTheGapEachFrame) {
    struct Case {
        float speed, stop;
        int frames;
        float expectedZ;
    };
    const double s1 = 0.1 / 60;  // Speed 1 at 60 frames a second: about 0.17 % a frame
    const Case cases[] = {
        {1, 0, 1, static_cast<float>(100 * s1)},
        {1, 0, 600, static_cast<float>(100 * (1 - std::pow(1 - s1, 600)))},
        {30, 0, 60, static_cast<float>(100 * (1 - std::pow(0.95, 60)))},
        {1200, 0, 1, 100},  // the share is clamped at the whole gap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", frames " + std::to_string(c.frames));
        Load(CutsceneScene("lerpFwd", {0, 0, 0}, {0, 0, 100}, c.speed, c.stop));
        Frames(c.frames);
        EXPECT_NEAR(Cam().position().z, c.expectedZ, 1e-3f * std::max(1.0f, c.expectedZ));
        EXPECT_NEAR(Cam().position().x, 0, 1e-5);
        EXPECT_TRUE(math::Approximately(Cam().eulerAngles(), {0, 0, 0}))
            << "only rotateAround turns it";
    }
}

TEST_F(Cutscene, LerpForwardStopsWithinTheStopDistance) {
    Load(CutsceneScene("lerpFwd", {0, 0, 0}, {0, 0, 100}, 30, 60));
    Frames(120);
    const float z = Cam().position().z;
    EXPECT_GE(100 - z, 57);  // the last step may end a little inside the distance
    EXPECT_LE(100 - z, 60);
    Frames(60);
    EXPECT_EQ(Cam().position().z, z);
}

// The child rides along, so the camera drifts at child offset * Speed * 0.1 per second for ever.
TEST_F(Cutscene, LerpBackwardDriftsTowardsItsChildWithoutEnd) {
    Load(CutsceneScene("lerpBwd", {0, 0, 0}, {0, 0, 100}, 1, 0));
    Frames(60);
    EXPECT_NEAR(Cam().position().z, -0.2f, 1e-4);
    Frames(600);
    EXPECT_NEAR(Cam().position().z, -2.2f, 1e-3);
}

// Two arrows from the origin: the direction turns along the great circle, the length moves
// linearly.
TEST_F(Cutscene, SlerpTurnsAlongTheGreatCircle) {
    struct Case {
        Vector3 from, target;
        float angleDeg, length;
    };
    // Speed 6 at 1/60 s: a share of 0.01 a frame.
    const Case cases[] = {
        {{10, 0, 0}, {0, 0, 10}, 0.9f, 10},
        {{10, 0, 0}, {0, 0, 20}, 0.9f, 10.1f},
        {{0, 10, 0}, {0, 0, 5}, 0.9f, 9.95f},
    };
    for (const Case& c : cases) {
        Load(CutsceneScene("slerp", c.from, c.target, 6, 0));
        Frames(1);
        const Vector3 p = Cam().position();
        const float angle =
            glm::degrees(std::acos(glm::dot(glm::normalize(p), glm::normalize(c.from))));
        EXPECT_NEAR(angle, c.angleDeg, 1e-2) << Vec(p);
        EXPECT_NEAR(glm::length(p), c.length, 1e-3) << Vec(p);
        EXPECT_NEAR(glm::dot(glm::cross(c.from, c.target), p), 0, 1e-3)
            << "stays in the plane of the two";
    }
    // Opposite arrows span no plane, yet the camera still turns rather than cutting through the
    // origin.
    const Vector3 half = LevelStartCutscene::Slerp({2, 0, 0}, {-2, 0, 0}, 0.5f);
    EXPECT_NEAR(glm::length(half), 2, 1e-5) << Vec(half);
    EXPECT_NEAR(half.x, 0, 1e-5) << Vec(half);
}

// Speed 1 turns the camera 10 degrees a second about the target's vertical axis, position and
// orientation alike.
TEST_F(Cutscene, RotateAroundCirclesTheTarget) {
    struct Case {
        float speed;
        int frames;
        float degrees;
    };
    const Case cases[] = {{1, 60, 10}, {1, 180, 30}, {4.5f, 60, 45}};
    for (const Case& c : cases) {
        Load(CutsceneScene("rotateAround", {13, 2, 0}, {3, 0, 0}, c.speed, 0));
        Frames(c.frames);
        const Vector3 expected =
            Vector3{3, 2, 0} + math::AngleAxis(c.degrees, math::kUp) * Vector3{10, 0, 0};
        EXPECT_TRUE(math::Approximately(Cam().position(), expected, 1e-3f))
            << Vec(Cam().position());
        EXPECT_NEAR(Cam().eulerAngles().y, c.degrees, 1e-2);
    }
}

TEST_F(Cutscene, StillKindsAndMissingPiecesLeaveTheCameraWhereItIs) {
    const char* kinds[] = {"none", "Animated"};
    for (const char* kind : kinds) {
        Load(CutsceneScene(kind, {1, 2, 3}, {0, 0, 100}, 5, 0));
        Frames(30);
        EXPECT_TRUE(math::Approximately(Cam().position(), {1, 2, 3})) << kind;
    }
    Load(R"({ "scene": "Cut", "objects": [
      { "name": "Cam", "transform": { "position": [1, 2, 3] },
        "components": [ { "type": "LevelStartCutscene", "fields": { "cutSceneType": "lerpFwd", "Speed": 5 } } ] },
      { "name": "Lonely", "transform": { "position": [4, 5, 6] },
        "components": [ { "type": "LevelStartCutscene", "fields": { "cutSceneType": "lerpBwd", "Speed": 5 } } ] } ] })");
    Debug::Clear();
    Frames(30);
    EXPECT_TRUE(math::Approximately(Cam().position(), {1, 2, 3}));
    EXPECT_TRUE(math::Approximately(Obj("Lonely").transform().position(), {4, 5, 6}));
    EXPECT_TRUE(Debug::Texts().empty()) << Debug::Texts().front();
}

TEST_F(Cutscene, AnimatedSwitchesOnTheFlightAtStart) {
    const std::string animator =
        R"(, { "type": "Animator", "enabled": false, "fields": { "controller": {
        "layers": [ { "name": "Base Layer", "states": [ { "name": "Fly", "length": 3 } ] } ] } } })";
    Load(CutsceneScene("Animated", {0, 0, 0}, {0, 0, 10}, 1, 0, animator));
    EXPECT_FALSE(Get<Animator>("Cam").enabled());
    Frames(1);
    EXPECT_TRUE(Get<Animator>("Cam").enabled());
    Load(CutsceneScene("lerpFwd", {0, 0, 0}, {0, 0, 10}, 1, 0, animator));
    Frames(1);
    EXPECT_FALSE(Get<Animator>("Cam").enabled());
}

TEST_F(Cutscene, UsePlayerTargetFollowsTheMonsterWhenThereIsOne) {
    const std::string player =
        R"({ "name": "Monster", "tag": "Player", "transform": { "position": [0, 0, -100] } },)";
    for (bool withPlayer : {true, false}) {
        std::string scene = CutsceneScene("lerpFwd", {0, 0, 0}, {0, 0, 100}, 6, 0);
        scene.replace(scene.find("\"cutSceneType\""), 0, "\"UsePlayerTarget\": true, ");
        if (withPlayer) scene.insert(scene.find("[") + 1, player);
        Load(scene);
        Frames(1);
        EXPECT_NEAR(Cam().position().z, withPlayer ? -1 : 1, 1e-4) << withPlayer;
    }
}

class SuccessCamera : public EngineTest {
  protected:
    void Build(float rotateSpeed) {
        Load(R"({ "scene": "Win", "objects": [
          { "id": "target", "name": "Monster", "transform": { "position": [2, 0, 0] } },
          { "id": "start", "name": "Start", "transform": { "position": [2, 3, -8], "rotation": [10, 0, 0] } },
          { "name": "Cam", "transform": { "position": [50, 50, 50] },
            "components": [ { "type": "EventCamera", "fields": { "StartPoint": { "ref": "start", "component": "Transform" },
              "Target": { "ref": "target", "component": "Transform" }, "Offset": [0, 3, 0], "RotateSpeed": )" +
             std::to_string(rotateSpeed) + R"( } } ] } ] })");
    }
    // How far round the circled point the camera has gone, clockwise seen from above (the way
    // a positive turn about the vertical goes, as for rotateAround), from the start point's side.
    float Turned() {
        const Vector3 p = Obj("Cam").transform().position() - Vector3{2, 3, 0};
        return -glm::degrees(std::atan2(p.x, -p.z));
    }
};

// The turn is per frame and scaled by the time scale: more frames a second turn it faster, a
// pause stops it.
TEST_F(SuccessCamera, TurnsPerFrameScaledByTheTimeScale) {
    struct Case {
        double dt;
        double timeScale;
        int frames;
        float degrees;
    };
    const Case cases[] = {
        {1.0 / 60, 1, 10, 30},   {1.0 / 30, 1, 10, 30}, {1.0 / 120, 1, 10, 30},
        {1.0 / 60, 0.5, 10, 15}, {1.0 / 60, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + ", time scale " + std::to_string(c.timeScale));
        Build(3);
        dt = c.dt;
        Frames(1);  // starts at the start point, and turns once
        Time::timeScale = c.timeScale;
        const float before = Turned();
        Frames(c.frames);
        EXPECT_NEAR(Turned() - before, c.degrees, 1e-3);
        Transform& cam = Obj("Cam").transform();
        EXPECT_NEAR(glm::distance(cam.position(), Vector3{2, 3, 0}), 8, 1e-4);
        EXPECT_TRUE(math::Approximately(cam.forward(),
                                        glm::normalize(Vector3{2, 3, 0} - cam.position()), 1e-4f))
            << "looks at the target plus the offset";
    }
}

TEST_F(SuccessCamera, StartsAtTheStartPoint) {
    Build(0);
    Frames(1);
    EXPECT_TRUE(math::Approximately(Obj("Cam").transform().position(), {2, 3, -8}));
}

// The follow camera rests 8 m behind the monster; a wall stands 4 m behind it (its near face at
// z = -3.5). The camera must end on the monster's side of that face, whether it starts there or
// eases in, and go back out once the wall is gone. The table also asks that a wall off to the side
// leaves it alone and that a tree crown (a sphere) above the way pulls it in too.
class FollowCamera : public EngineTest {};

TEST_F(FollowCamera, BehindAWallIsPulledInFrontOfIt) {
    struct Case {
        const char* what;
        const char* obstacle;
        float maxBack;  // how far behind the monster the camera may end
    };
    const Case cases[] = {
        {"wall behind", R"("position": [0, 3, -4] }, "components": [ { "type": "BoxCollider",
            "fields": { "size": [20, 6, 1] } } ])",
         3.5f},
        {"wall to the side", R"("position": [10, 3, -4] }, "components": [ { "type": "BoxCollider",
            "fields": { "size": [4, 6, 1] } } ])",
         8.01f},
        {"tree crown", R"("position": [0, 4.5, -4] }, "components": [ { "type": "SphereCollider",
            "fields": { "radius": 1.5 } } ])",
         4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(std::string(R"({ "scene": "Wall", "objects": [
          { "id": "monster", "name": "Monster", "transform": { "position": [0, 0, 0] },
            "components": [ { "type": "CapsuleCollider", "fields": { "radius": 0.8, "height": 3,
              "center": [0, 1.5, 0] } } ] },
          { "name": "Obstacle", "transform": { )") +
             c.obstacle + R"( },
          { "name": "Cam", "components": [ { "type": "FollowCameraRig", "fields": {
              "target": { "ref": "monster", "component": "Transform" }, "distance": 8,
              "height": 4, "lookHeight": 2 } }, { "type": "Camera" } ] } ] })");
        Transform& cam = Obj("Cam").transform();
        Frames(1);
        EXPECT_GT(cam.position().z, -c.maxBack) << "placed at the start";
        Frames(120);
        EXPECT_GT(cam.position().z, -c.maxBack) << "after settling";
        EXPECT_GT(cam.position().y, 1.5f) << "above the monster's head, not in the ground";
        const Vector3 look = Obj("Monster").transform().position() + Vector3{0, 2, 0};
        EXPECT_GT(glm::dot(cam.forward(), glm::normalize(look - cam.position())), 0.99f);
        Destroy(Obj("Obstacle"));
        Frames(240);
        EXPECT_NEAR(cam.position().z, -8, 0.05f) << "back out with the way clear";
    }
}

}  // namespace
}  // namespace bb::test
