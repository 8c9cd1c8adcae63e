// Rigid bodies: gravity, pushes, drag and the two-way link with the transform.
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "tests/testkit.h"

namespace bb {
namespace {

// Pushes its body up every physics step, as a balloon does.
struct Thruster : Behaviour {
    float thrust = 0;
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(transform().up() * thrust); }
};
BB_REGISTER(Thruster, "PhysicsTestThruster") {
    type.Field("thrust", &Thruster::thrust);
}

// Moves its object by its transform every physics step, as a patrolling character does.
struct Walker : Behaviour {
    Vector3 step{0, 0, 0};
    void FixedUpdate() override { transform().Translate(step, Space::World); }
};
BB_REGISTER(Walker, "PhysicsTestWalker") {
    type.Field("step", &Walker::step);
}

class RigidbodyTest : public test::EngineTest {
  protected:
    // Frames until `n` more fixed steps have run (a 1/60 s frame holds none or one).
    void Steps(int n) {
        // The end time lies a hair below the nth step, so a rounding error in the sum can't make
        // the loop wait for one step more.
        const double end = Time::fixedTime + n * Time::fixedDeltaTime - 1e-9;
        while (Time::fixedTime < end) Frames(1);
    }
};

std::string Ball(const std::string& name, Vector3 at, const std::string& body = "{}",
                 const std::string& more = "") {
    // The body argument is the whole JSON object of Rigidbody fields. The last argument is put
    // behind the closing brace of that component, so further components must begin with a comma,
    // as the balloon's thruster does.
    return R"({ "name": ")" + name + R"(", "transform": { "position": [)" + std::to_string(at.x) +
           "," + std::to_string(at.y) + "," + std::to_string(at.z) + R"(] }, "components": [
        { "type": "SphereCollider", "fields": { "radius": 0.5 } },
        { "type": "Rigidbody", "fields": )" +
           body + " }" + more + "] }";
}
std::string Objects(const std::string& list) {
    return R"({ "scene": "T", "objects": [ )" + list + "] }";
}

TEST_F(RigidbodyTest, BodiesFallUnderGravityAndWriteTheirPoseAndSpeedBack) {
    // The balloon weighs 2 × 9.81 = 19.62 and its thruster pushes with 39.24, which leaves 19.62
    // upwards, or 9.81 per second squared for its 2 kg.
    Load(Objects(Ball("Falling", {0, 0, 0}) + "," +
                 Ball("Floating", {5, 0, 0}, R"({ "useGravity": false })") + "," +
                 Ball("Balloon", {10, 0, 0}, R"({ "mass": 2 })",
                      R"(, { "type": "PhysicsTestThruster", "fields": { "thrust": 39.24 } })")));
    Frames(60);  // one second: 50 steps
    auto& falling = Get<Rigidbody>("Falling");
    // The exact fall after one second is 4.9, but each step updates the speed before the position:
    // 9.81 × 0.02² × (1 + 2 + … + 50) is about 5.0.
    EXPECT_NEAR(Obj("Falling").transform().position().y, -5.0f, 0.15f);
    EXPECT_NEAR(falling.velocity.y, -9.81f, 0.05f);
    EXPECT_NEAR(falling.speed(), 9.81f, 0.05f);
    EXPECT_EQ(Obj("Floating").transform().position(), Vector3(5, 0, 0));
    // Twice its weight upwards: it rises as fast as the other falls.
    EXPECT_NEAR(Obj("Balloon").transform().position().y, 5.0f, 0.15f);
}

TEST_F(RigidbodyTest, EachKindOfPushChangesTheSpeedByItsOwnRule) {
    struct Case {
        ForceMode mode;
        float push;
        float speed;  // after one step, for a body of 2 kg
    };
    // Worked out for 2 kg and a step of 0.02 s: an impulse of 4 gives 4 / 2 = 2, a velocity change
    // of 4 gives 4, a force of 100 gives 100 × 0.02 / 2 = 1, and an acceleration of 100 gives 100
    // × 0.02 = 2.
    for (Case c : {Case{ForceMode::Impulse, 4, 2}, Case{ForceMode::VelocityChange, 4, 4},
                   Case{ForceMode::Force, 100, 1}, Case{ForceMode::Acceleration, 100, 2}}) {
        // A new scene for each case starts the body at rest, so no speed carries over. Gravity is
        // off so that the push alone changes the velocity.
        Load(Objects(
            Ball("Body", {0, 0, 0}, R"({ "mass": 2, "useGravity": false, "angularDrag": 0 })")));
        Frames(2);
        auto& rb = Get<Rigidbody>("Body");
        rb.AddForce({c.push, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity.x, c.speed, 1e-3f) << static_cast<int>(c.mode);
        // A force that was not cleared after its step would keep adding speed here: the 100 case
        // would read 3 instead of 1.
        Steps(2);
        EXPECT_NEAR(rb.velocity.x, c.speed, 1e-3f) << "a push is spent once";
    }
}

TEST_F(RigidbodyTest, AnExplosionPushesNearBodiesAwayHarderAndMissesThoseOutOfReach) {
    // The bodies keep the default mass of 1, so the impulse each receives is also its speed. They
    // stand 1, 3 and 6 units from the blast, whose radius is 5.
    Load(Objects(Ball("Near", {1, 0, 0}, R"({ "useGravity": false })") + "," +
                 Ball("Middle", {0, 0, -3}, R"({ "useGravity": false })") + "," +
                 Ball("Far", {-6, 0, 0}, R"({ "useGravity": false })")));
    Frames(2);
    for (auto* name : {"Near", "Middle", "Far"})
        Get<Rigidbody>(name).AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
    Frames(2);
    EXPECT_NEAR(Get<Rigidbody>("Near").velocity.x, 8.0f, 1e-3f);     // 10 × (1 − 1/5)
    EXPECT_NEAR(Get<Rigidbody>("Middle").velocity.z, -4.0f, 1e-3f);  // 10 × (1 − 3/5), away
    // Compared exactly, because a body beyond the radius is left before anything is added to it.
    EXPECT_EQ(Get<Rigidbody>("Far").velocity, Vector3(0));
}

TEST_F(RigidbodyTest, DragBrakesAndCodeCanSetTheVelocityAndThePosition) {
    Load(Objects(Ball("Free", {0, 0, 0}, R"({ "useGravity": false })") + "," +
                 Ball("Braked", {0, 0, 5}, R"({ "useGravity": false, "drag": 10 })")));
    Frames(2);
    // With a drag of 10 each step divides the speed by 1 + 10 × 0.02 = 1.2. After 25 steps the
    // braked ball is down to about 0.1, while the free one keeps its 10.
    Get<Rigidbody>("Free").velocity = {10, 0, 0};
    Get<Rigidbody>("Braked").velocity = {10, 0, 0};
    Frames(30);  // 0.5 s: 25 steps
    // At 10 units per second one step covers 0.2, so the tolerance of 0.25 allows for a single
    // step more or less.
    EXPECT_NEAR(Obj("Free").transform().position().x, 5.0f, 0.25f);
    EXPECT_NEAR(Get<Rigidbody>("Braked").velocity.x, 10.0f / std::pow(1.2f, 25.0f), 0.02f);
    EXPECT_NEAR(Obj("Braked").transform().position().x, 0.99f, 0.05f);  // 0.2 × Σ 1.2⁻ᵏ

    Obj("Free").transform().SetPosition({0, 20, 0});  // a teleport keeps the speed
    Frames(3);
    EXPECT_NEAR(Obj("Free").transform().position().y, 20.0f, 1e-4f);
    // The teleport set x back to 0 and each step adds 0.2, so a value above 0.2 shows that the
    // ball went on moving from its new place.
    EXPECT_GT(Obj("Free").transform().position().x, 0.2f);
    EXPECT_NEAR(Get<Rigidbody>("Free").velocity.x, 10.0f, 1e-3f);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByItsTransformPushesADynamicOneAndIsNotPushedBack) {
    Load(Objects(R"({ "name": "Pusher", "transform": { "position": [-1.5, 0, 0] }, "components": [
            { "type": "BoxCollider" }, { "type": "Rigidbody", "fields": { "isKinematic": true } },
            { "type": "PhysicsTestWalker", "fields": { "step": [0.05, 0, 0] } } ] },)" +
                 Ball("Ball", {0, 0, 0}, R"({ "useGravity": false })")));
    // The pusher's front starts at -1 and the ball's near side at -0.5, so they meet after about
    // ten steps. The pusher ends at -1.5 + 2.5 = 1 exactly as if the ball were not there, which
    // shows that nothing pushed it back.
    Frames(60);  // 50 steps of 5 cm: 2.5 m
    EXPECT_NEAR(Obj("Pusher").transform().position().x, 1.0f, 1e-3f);
    EXPECT_GT(Obj("Ball").transform().position().x, 1.5f);
    EXPECT_GT(Get<Rigidbody>("Ball").velocity.x, 2.0f);
    // Nobody writes this velocity: it comes from the distance the transform moved, 0.05 / 0.02 =
    // 2.5.
    EXPECT_NEAR(Get<Rigidbody>("Pusher").velocity.x, 2.5f, 1e-3f);  // 5 cm a step
}

TEST_F(RigidbodyTest, MovePositionPutsAKinematicBodyThereAtTheNextStep) {
    Load(Objects(R"({ "name": "Door", "components": [
            { "type": "BoxCollider" }, { "type": "Rigidbody", "fields": { "isKinematic": true } } ] })"));
    Frames(2);
    Get<Rigidbody>("Door").MovePosition({0, 3, 0});
    // The call alone changes nothing to be seen; the door is moved by the step inside the frames
    // that follow.
    EXPECT_EQ(Obj("Door").transform().position(), Vector3(0));
    Frames(2);
    EXPECT_EQ(Obj("Door").transform().position(), Vector3(0, 3, 0));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20));
    RaycastHit hit;
    Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit);
    // The collider went along with the transform: the door's top is half a unit above its centre,
    // at 3 + 0.5.
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
}

TEST_F(RigidbodyTest, CollidersOnChildrenMakeUpTheBodyItStandsOn) {
    // A bench: two legs under a body with no collider of its own, dropped onto the ground.
    Load(Objects(R"({ "name": "Ground", "transform": { "position": [0, -0.5, 0] }, "components": [
            { "type": "BoxCollider", "fields": { "size": [20, 1, 20] } } ] },
        { "name": "Bench", "transform": { "position": [0, 3, 0] }, "components": [ { "type": "Rigidbody" } ],
          "children": [
            { "name": "Left", "transform": { "position": [-1, -0.5, 0] }, "components": [
                { "type": "BoxCollider", "fields": { "size": [0.2, 1, 0.5] } } ] },
            { "name": "Right", "transform": { "position": [1, -0.5, 0] }, "components": [
                { "type": "BoxCollider", "fields": { "size": [0.2, 1, 0.5] } } ] } ] })"));
    Frames(180);
    EXPECT_NEAR(Obj("Bench").transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(Obj("Bench/Left").transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(Get<BoxCollider>("Bench/Left").attachedRigidbody().get(), &Get<Rigidbody>("Bench"));
    EXPECT_TRUE(Get<Rigidbody>("Bench").IsSleeping());
    // Only the field is written, with no call to WakeUp, so the next step has to notice the new
    // value on a sleeping body.
    Get<Rigidbody>("Bench").velocity = {0, 5, 0};  // a push from code wakes it
    Frames(3);
    EXPECT_GT(Obj("Bench").transform().position().y, 1.1f);
    Frames(180);
    // An assertion that stops the test, because the teleport below proves nothing about waking
    // unless the bench is asleep first.
    ASSERT_TRUE(Get<Rigidbody>("Bench").IsSleeping());
    Obj("Bench").transform().SetPosition({0, 4, 0});  // and so does being put up in the air
    Frames(30);
    // Half a second of falling is about 1.25 units, from 4 to roughly 2.75. A bench still asleep
    // would hang at 4.
    EXPECT_LT(Obj("Bench").transform().position().y, 3.0f);
    Frames(180);

    // Without its body the legs stay where they are, as static geometry.
    Destroy(*Obj("Bench").GetComponent<Rigidbody>());
    Frames(2);
    EXPECT_FALSE(Get<BoxCollider>("Bench/Left").attachedRigidbody());
    const float y = Obj("Bench").transform().position().y;
    Frames(30);
    // Exact equality is meant: nothing writes the transform any more, so even a tiny drift would
    // show that a body was left behind.
    EXPECT_EQ(Obj("Bench").transform().position().y, y);
}

TEST_F(RigidbodyTest, AMassThatIsNoMassIsOneLogLine) {
    Load(Objects(Ball("Ghost", {0, 0, 0}, R"({ "mass": 0 })")));
    Frames(30);
    // The mass stays 0 for all 30 frames, yet the warning appears once and not at every step.
    EXPECT_EQ(Debug::Count("Rigidbody on 'Ghost': mass 0 is not a mass; using 0.001"), 1u);
    EXPECT_LT(Obj("Ghost").transform().position().y, -0.5f);
}

}  // namespace
}  // namespace bb
