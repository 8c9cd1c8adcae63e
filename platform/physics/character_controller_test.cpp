// The monster's character controller: it stands on the ground, walks into walls without
// passing them, and climbs what is low enough to step on.
#include "platform/physics/character_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "tests/testkit.h"

namespace bb {
namespace {

class ControllerTest : public test::EngineTest {
  protected:
    // A 40 m floor (top at y = 0), `more` objects, and the monster: a 2 m capsule whose
    // transform sits at its middle, `at` its start.
    CharacterController& Level(const std::string& more, Vector3 at = {0, 1, 0}) {
        Load(R"({ "scene": "T", "objects": [
            { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [
                { "type": "BoxCollider", "fields": { "size": [40, 1, 40] } } ] },
            { "name": "Monster", "tag": "Player", "transform": { "position": [)" +
             std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) +
             R"(] },
              "components": [ { "type": "CharacterController", "fields": { "height": 2, "radius": 0.5 } } ] } )" +
             more + "] }");
        return Get<CharacterController>("Monster");
    }
    // Walks at `speed` for `seconds`, a SimpleMove every frame as a player script would.
    void Walk(CharacterController& cc, Vector3 speed, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            cc.SimpleMove(speed);
            Frames(1);
        }
    }
    Vector3 At() { return Obj("Monster").transform().position(); }
};

TEST_F(ControllerTest, ItFallsToTheGroundAndStandsOnIt) {
    auto& cc = Level("", {0, 4, 0});
    Walk(cc, {0, 0, 0}, 2.0);
    EXPECT_TRUE(cc.isGrounded);
    EXPECT_NEAR(At().y, 1.0f, 0.05f);
    EXPECT_TRUE(cc.collisionFlags & kCollidedBelow);
    Walk(cc, {0, 0, 0}, 2.0);
    EXPECT_NEAR(At().y, 1.0f, 0.05f) << "standing still does not sink it";
    EXPECT_NEAR(cc.velocity.y, 0.0f, 0.2f);
    Walk(cc, {2, 0, 0}, 1.0);
    EXPECT_NEAR(At().x, 2.0f, 0.05f);
    EXPECT_NEAR(At().y, 1.0f, 0.05f);
    EXPECT_NEAR(cc.velocity.x, 2.0f, 0.05f);
}

TEST_F(ControllerTest, AWallStopsItHoweverFastItIsPushedAndItSlidesAlongIt) {
    // A thin wall across its way at x = 3.
    const std::string wall =
        R"(, { "name": "Wall", "transform": { "position": [3, 1, 0] }, "components": [
        { "type": "BoxCollider", "fields": { "size": [0.2, 3, 20] } } ] })";
    struct Case {
        const char* how;
        Vector3 motion;  // per frame
        int frames;
    };
    for (Case c : {Case{"walking", {0.08f, 0, 0}, 120}, Case{"one long move", {20, 0, 0}, 1},
                   Case{"slanting", {0.08f, 0, 0.04f}, 120}}) {
        auto& cc = Level(wall);
        for (int i = 0; i < c.frames; ++i) {
            cc.Move(c.motion);
            Frames(1);
        }
        EXPECT_LT(At().x, 3 - 0.1f - 0.5f + 1e-3f) << c.how;
        EXPECT_GT(At().x, 3 - 0.1f - 0.5f - 0.05f) << c.how;
        EXPECT_TRUE(cc.collisionFlags & kCollidedSides) << c.how;
        EXPECT_NEAR(At().y, 1.0f, 0.05f) << c.how;
        if (c.motion.z > 0) {
            EXPECT_NEAR(At().z, 120 * 0.04f, 0.1f) << "it keeps its way along the wall";
        }
    }
}

TEST_F(ControllerTest, ItStepsOntoALedgeUpToItsStepOffsetAndNoHigher) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
        auto& cc =
            Level(R"(, { "name": "Ledge", "transform": { "position": [4, )" +
                  std::to_string(c.ledge / 2) +
                  R"(, 0] }, "components": [ { "type": "BoxCollider", "fields": { "size": [4, )" +
                  std::to_string(c.ledge) + R"(, 4] } } ] })");
        Walk(cc, {3, 0, 0}, 2.0);
        if (c.climbs) {
            EXPECT_GT(At().x, 4.0f) << c.ledge;
            EXPECT_NEAR(At().y, 1.0f + c.ledge, 0.05f) << c.ledge;
        } else {
            EXPECT_LT(At().x, 2.0f - 0.5f + 1e-3f) << c.ledge;
            EXPECT_NEAR(At().y, 1.0f, 0.05f) << c.ledge;
        }
        EXPECT_TRUE(cc.isGrounded);
    }
}

TEST_F(ControllerTest, ItWalksUpAGentleRampButNotUpASteepOne) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{25, true}, Case{60, false}}) {
        // A long plank tilted about z, its low end buried in the floor at x = 2.
        const float a = glm::radians(c.degrees);
        const Vector3 middle(2 + 5 * std::cos(a), 5 * std::sin(a) - 0.1f, 0);
        auto& cc = Level(
            R"(, { "name": "Ramp", "transform": { "position": [)" + std::to_string(middle.x) + "," +
            std::to_string(middle.y) + R"(, 0], "rotation": [0, 0, )" + std::to_string(c.degrees) +
            R"(] }, "components": [ { "type": "BoxCollider", "fields": { "size": [10, 0.2, 4] } } ] })");
        Walk(cc, {2, 0, 0}, 3.0);
        if (c.climbs) {
            EXPECT_GT(At().y, 1.0f + 4 * std::tan(a) * 0.5f) << c.degrees;
            EXPECT_TRUE(cc.isGrounded) << c.degrees;
        } else {
            EXPECT_LT(At().y, 1.3f) << c.degrees;
            EXPECT_LT(At().x, 2.5f) << c.degrees;
        }
    }
}

TEST_F(ControllerTest, RaysAndOtherBodiesSeeItWhereItMovedTo) {
    auto& cc = Level("");
    cc.Move({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 10}, {0, 0, -1}, 20, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &Obj("Monster"));
    EXPECT_NEAR(hit.distance, 4.5f, 0.05f);
}

TEST_F(ControllerTest, PutInsideAWallItIsPushedOutAtItsNextMove) {
    auto& cc = Level(R"(, { "name": "Block", "transform": { "position": [0, 1, 0] }, "components": [
        { "type": "BoxCollider", "fields": { "size": [2, 2, 2] } } ] })",
                     {1.3f, 1, 0});
    cc.Move({0, 0, 0});
    EXPECT_GT(At().x, 1.5f - 1e-3f);
    EXPECT_NEAR(At().z, 0.0f, 1e-3f);
}

// Put somewhere by code (a transporter, a get-out) it jumps there: a car it lands against is
// nudged aside, not thrown across the city as if the monster had come at a hundred metres a
// second. Walking into the car still pushes it.
TEST_F(ControllerTest, PutNextToACarItJumpsThereAndDoesNotThrowIt) {
    Level(R"(, { "name": "Car", "transform": { "position": [0, 0.75, 0] }, "components": [
        { "type": "BoxCollider", "fields": { "size": [2, 1.5, 4] } },
        { "type": "Rigidbody", "fields": { "mass": 1200 } } ] })",
          {12, 1, 0});
    Frames(10);
    Obj("Monster").transform().SetPosition({1.3f, 1, 0});  // 0.2 m into the car's side
    Frames(30);
    auto& car = Get<Rigidbody>("Car");
    EXPECT_LT(car.speed(), 1.5f);
    EXPECT_LT(glm::length(Obj("Car").transform().position() - Vector3(0, 0.75, 0)), 0.5f);
}

TEST_F(ControllerTest, MovingASwitchedOffControllerIsOneLogLine) {
    auto& cc = Level("");
    cc.SetEnabled(false);
    cc.Move({1, 0, 0});
    EXPECT_EQ(At(), Vector3(0, 1, 0));
    EXPECT_TRUE(Debug::Contains(
        "CharacterController.Move on 'Monster': the controller is switched off or its "
        "object is inactive"));
}

}  // namespace
}  // namespace bb
