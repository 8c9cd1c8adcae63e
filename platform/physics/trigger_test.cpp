// Trigger volumes and collisions as the checkpoints, doors and props of the levels rely on them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "tests/testkit.h"

namespace bb {
namespace {

// Writes down every trigger and collision callback its object gets, with the fixed step.
struct Recorder : Behaviour {
    // One entry per callback, in the order they came, such as "enter Ball @4": the kind, the other
    // object's name, then the fixed step. Tests compare whole entries or take them apart at the
    // '@'.
    std::vector<std::string> events;
    // Rounds instead of cutting off, because the quotient of two floating-point times can land
    // just under a whole number: 3.9999 has to count as step 4, not 3.
    int step() const {
        return static_cast<int>(std::lround(Time::fixedTime / Time::fixedDeltaTime));
    }
    void Note(const char* what, const Collider& other) {
        events.push_back(std::string(what) + " " + other.gameObject().name() + " @" +
                         std::to_string(step()));
    }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(Collision& c) override {
        Note("hit", *c.collider);
        // Keeps a copy, so a test can look at velocity and contacts once the frames have run. A
        // later hit overwrites it.
        lastHit = c;
    }
    // Counts entries that begin with the prefix and a space. rfind with position 0 can match only
    // at the start, so an object whose name contains the word is not counted by mistake.
    int Count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(),
                          [&](const std::string& e) { return e.rfind(prefix + " ", 0) == 0; }));
    }
    Collision lastHit;
};
// The string is the type name the scene JSON in these tests uses to put a Recorder on an object.
BB_REGISTER(Recorder, "PhysicsTestRecorder") {}

class TriggerTest : public test::EngineTest {
  protected:
    Recorder& Rec(const std::string& path) { return Get<Recorder>(path); }
};

// A 2 m trigger box at the origin, and what moves through it.
std::string Scene(const std::string& mover, const std::string& more = "") {
    // The volume spans -1 to 1 on every axis. Its entry ends in a comma, so `mover` has to hold at
    // least one object, and anything in `more` has to bring its own leading comma.
    return R"({ "scene": "T", "objects": [
        { "name": "Volume", "components": [
            { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 2, 2] } },
            { "type": "PhysicsTestRecorder" } ] },
        )" +
           mover + more + R"( ] })";
}

// The ball touches the volume while its centre is between y = 1.25 and -1.25 (half the box plus
// its radius). From y = 3 it gets there after falling 1.75 m, at about 0.6 s, and is out after
// 4.25 m, at about 0.93 s, well within the 2 s that are run.
TEST_F(TriggerTest, ASphereDroppedThroughAVolumeEntersOnceStaysWhileInsideAndLeavesOnce) {
    Load(Scene(R"({ "name": "Ball", "transform": { "position": [0, 3, 0] }, "components": [
        { "type": "SphereCollider", "fields": { "radius": 0.25 } },
        { "type": "Rigidbody" }, { "type": "PhysicsTestRecorder" } ] })"));
    Frames(120);
    const Recorder& volume = Rec("Volume");
    ASSERT_EQ(volume.Count("enter"), 1) << testing::PrintToString(volume.events);
    EXPECT_EQ(volume.Count("exit"), 1);
    // A loose bound: crossing takes about 0.33 s, which is some 16 steps of 0.02 s.
    EXPECT_GT(volume.Count("stay"), 3);
    // Enter, then a stay every step, then the exit: nothing out of order, no gap.
    ASSERT_EQ(volume.events.front().rfind("enter Ball", 0), 0u);
    EXPECT_EQ(volume.events.back().rfind("exit Ball", 0), 0u);
    // -1 means no event has been looked at yet, so the first one sets the starting step and is not
    // compared with anything.
    int previous = -1;
    for (auto& e : volume.events) {
        const int step = std::stoi(e.substr(e.find('@') + 1));
        if (previous >= 0) {
            EXPECT_EQ(step, previous + 1) << e;
        }
        previous = step;
    }
    // The ball hears the same story, with the volume as the other side.
    EXPECT_EQ(Rec("Ball").events.front().rfind("enter Volume", 0), 0u);
    EXPECT_EQ(Rec("Ball").Count("exit"), 1);
    // Below -1.25 the whole ball is under the box, so the exit came from falling through and not
    // from anything else ending the contact.
    EXPECT_LT(Obj("Ball").transform().position().y, -1.25f);
}

// What can be put into a volume by code: it counts at the next fixed step, not before.
struct Mover {
    // Also becomes the end of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* body;   // the object "Body", standing well away from the volume
    const char* heard;  // the collider the volume names
};
// Adds the parameter to the trigger fixture, so the TEST_P bodies can still use Load, Frames and
// Rec.
class TeleportTest : public TriggerTest, public testing::WithParamInterface<Mover> {};

TEST_P(TeleportTest, ABodyPutInsideByCodeEntersAtTheNextFixedStepAndLeavesTheSameWay) {
    Load(Scene(GetParam().body));
    Frames(4);  // 0.0667 s: three fixed steps so far
    Recorder& volume = Rec("Volume");
    ASSERT_TRUE(volume.events.empty());
    Obj("Body").transform().SetPosition({0, 0, 0});
    // Setting the position must not call back by itself; the move is only noticed when a step
    // runs.
    EXPECT_TRUE(volume.events.empty());
    Frames(1);  // the fourth step runs in this frame
    const std::string heard = GetParam().heard;
    // The whole list is compared: the step that reports an enter must not report a stay for the
    // same pair as well.
    ASSERT_EQ(volume.events, (std::vector<std::string>{"enter " + heard + " @4"}));
    Obj("Body").transform().SetPosition({0, 0, 10});
    // Step 5 is due at 0.1 s, exactly where the sixth frame ends, so rounding could push it into
    // the next frame. After the seventh frame, at 0.117 s, it has run either way, and step 6 at
    // 0.12 s has not.
    Frames(2);
    EXPECT_EQ(volume.events,
              (std::vector<std::string>{"enter " + heard + " @4", "exit " + heard + " @5"}));
}

// Each case is a different way for an object to count as moving. In the last one the child sits
// 0.5 above its body, so it is inside the volume when the body is put at the origin.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TeleportTest,
    testing::Values(
        Mover{"Dynamic",
              R"({ "name": "Body", "transform": { "position": [10, 0, 0] }, "components": [
            { "type": "SphereCollider" }, { "type": "Rigidbody", "fields": { "useGravity": false } } ] })",
              "Body"},
        Mover{"Kinematic",
              R"({ "name": "Body", "transform": { "position": [10, 0, 0] }, "components": [
            { "type": "BoxCollider" }, { "type": "Rigidbody", "fields": { "isKinematic": true } } ] })",
              "Body"},
        Mover{"Controller",
              R"({ "name": "Body", "transform": { "position": [10, 0, 0] }, "components": [
            { "type": "CharacterController" } ] })",
              "Body"},
        // A body whose only collider is on a child: the event names the child's collider.
        Mover{"ColliderOnAChild",
              R"({ "name": "Body", "transform": { "position": [10, 0, 0] }, "components": [
            { "type": "Rigidbody", "fields": { "useGravity": false } } ], "children": [
            { "name": "Part", "transform": { "position": [0, 0.5, 0] }, "components": [
                { "type": "BoxCollider", "fields": { "size": [0.2, 0.2, 0.2] } } ] } ] })",
              "Part"}),
    [](const testing::TestParamInfo<Mover>& p) { return p.param.name; });

TEST_F(TriggerTest, NothingStepsAndNothingIsReportedWhileTimeStandsStill) {
    Load(Scene(R"({ "name": "Ball", "transform": { "position": [0, 0.5, 0] }, "components": [
        { "type": "SphereCollider", "fields": { "radius": 0.25 } }, { "type": "Rigidbody" } ] })"));
    // Two frames are 0.033 s, enough for one fixed step: the enter is reported and no stay yet.
    Frames(2);
    Recorder& volume = Rec("Volume");
    ASSERT_EQ(volume.Count("enter"), 1);
    Time::timeScale = 0;
    const size_t seen = volume.events.size();
    const Vector3 at = Obj("Ball").transform().position();
    Obj("Ball").transform().SetPosition({0, 10, 0});  // out, but no step will notice
    Frames(60);
    EXPECT_EQ(volume.events.size(), seen);
    // Exact equality holds because no step ran that could write the body's pose over the position
    // set here.
    EXPECT_EQ(Obj("Ball").transform().position(), Vector3(0, 10, 0));
    // Has to come before time runs again; otherwise the next step would find the ball at y = 10
    // and report an exit.
    Obj("Ball").transform().SetPosition(at);
    Time::timeScale = 1;
    Frames(2);
    EXPECT_EQ(volume.Count("exit"), 0) << "it was back inside before any step looked";
    EXPECT_GT(volume.Count("stay"), 0);
}

// None of the three objects has a Rigidbody or a CharacterController, so all are static, although
// they overlap at the origin from the start.
TEST_F(TriggerTest, TwoPiecesOfStaticGeometryNeverMeet) {
    Load(Scene(
        R"({ "name": "Wall", "components": [ { "type": "BoxCollider" }, { "type": "PhysicsTestRecorder" } ] },
        { "name": "OtherVolume", "components": [
            { "type": "SphereCollider", "fields": { "isTrigger": true } }, { "type": "PhysicsTestRecorder" } ] })"));
    Frames(30);
    // The wall's centre is still inside the volume, so if a move by code turned it into a moving
    // object, an enter would show up in the frames that follow.
    Obj("Wall").transform().SetPosition({0.5f, 0, 0});  // static things moved by code stay static
    Frames(30);
    EXPECT_TRUE(Rec("Volume").events.empty()) << testing::PrintToString(Rec("Volume").events);
    EXPECT_TRUE(Rec("Wall").events.empty());
    EXPECT_TRUE(Rec("OtherVolume").events.empty());
}

// Ways of taking a body out of a volume without it leaving.
struct Removal {
    const char* name;
    // A plain function pointer, so the lambdas given here cannot capture anything. An entry must
    // leave the volume's object alive, since the test goes on reading its recorder after the call.
    void (*remove)(GameObject& body, GameObject& volume);
};
class RemovalTest : public TriggerTest, public testing::WithParamInterface<Removal> {};

TEST_P(RemovalTest, AnObjectTakenAwayInsideAVolumeGetsNoExitAndIsNoLongerInside) {
    Load(Scene(R"({ "name": "Body", "components": [
        { "type": "SphereCollider" }, { "type": "Rigidbody", "fields": { "useGravity": false } },
        { "type": "PhysicsTestRecorder" } ] })"));
    // Three frames are 0.05 s, so two steps: the enter, then one stay.
    Frames(3);
    Recorder& volume = Rec("Volume");
    ASSERT_EQ(volume.Count("enter"), 1);
    GetParam().remove(Obj("Body"), Obj("Volume"));
    Frames(10);
    EXPECT_EQ(volume.Count("exit"), 0);
    // A missing exit alone could also mean the pair is still held; the count shows that it was
    // dropped.
    EXPECT_EQ(PhysicsWorld::Get().triggerPairCount(), 0u);
    // Taken after the removal has settled. If the volume still believed the body was inside, ten
    // more frames would add stays.
    const int stays = volume.Count("stay");
    Frames(10);
    EXPECT_EQ(volume.Count("stay"), stays);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RemovalTest,
    testing::Values(
        Removal{"BodyDeactivated", [](GameObject& b, GameObject&) { b.SetActive(false); }},
        Removal{"BodyDestroyed", [](GameObject& b, GameObject&) { Destroy(b); }},
        Removal{"ColliderSwitchedOff",
                [](GameObject& b, GameObject&) {
                    // Only the collider goes; the body stays active on its object, and the pair
                    // has to end all the same.
                    b.GetComponent<SphereCollider>()->SetEnabled(false);
                }},
        Removal{"VolumeDeactivated", [](GameObject&, GameObject& v) { v.SetActive(false); }}),
    [](const testing::TestParamInfo<Removal>& p) { return p.param.name; });

// The pair is forgotten on deactivation, so the return is a second enter and not a stay, and the
// enters outnumber the exits.
TEST_F(TriggerTest, AnObjectDeactivatedInsideEntersAgainWhenItComesBack) {
    Load(Scene(R"({ "name": "Body", "components": [
        { "type": "SphereCollider" }, { "type": "Rigidbody", "fields": { "isKinematic": true } } ] })"));
    Frames(3);
    Obj("Body").SetActive(false);
    Frames(3);
    Obj("Body").SetActive(true);
    Frames(3);
    EXPECT_EQ(Rec("Volume").Count("enter"), 2);
    EXPECT_EQ(Rec("Volume").Count("exit"), 0);
}

TEST_F(TriggerTest, ASwitchedOffBehaviourStillHearsItsVolume) {
    Load(Scene(R"({ "name": "Body", "transform": { "position": [10, 0, 0] }, "components": [
        { "type": "SphereCollider" }, { "type": "Rigidbody", "fields": { "isKinematic": true } } ] })"));
    // Switches off only the recorder, not the object or its collider, so the volume itself still
    // takes part in the steps.
    Rec("Volume").SetEnabled(false);
    Frames(2);
    Obj("Body").transform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(Rec("Volume").Count("enter"), 1);
}

// The ground's top is at y = 0 and the ball's underside starts at 1.5. The ball then rests there
// for the remaining frames, and that lasting contact must not count as further hits.
TEST_F(TriggerTest, ABallLandingOnTheGroundHitsItOnceAndBothSidesHearIt) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "Ground", "transform": { "position": [0, -0.5, 0] }, "components": [
            { "type": "BoxCollider", "fields": { "size": [10, 1, 10] } }, { "type": "PhysicsTestRecorder" } ] },
        { "name": "Ball", "transform": { "position": [0, 2, 0] }, "components": [
            { "type": "SphereCollider", "fields": { "radius": 0.5 } }, { "type": "Rigidbody" },
            { "type": "PhysicsTestRecorder" } ] } ] })");
    Frames(120);
    Recorder& ball = Rec("Ball");
    Recorder& ground = Rec("Ground");
    ASSERT_EQ(ball.Count("hit"), 1) << testing::PrintToString(ball.events);
    EXPECT_EQ(ground.Count("hit"), 1);
    // It fell 1.5 m: about 5.4 m/s when it met the ground, downwards relative to it.
    EXPECT_NEAR(ball.lastHit.relativeVelocity.y, -5.4f, 0.4f);
    EXPECT_EQ(ball.lastHit.gameObject(), &Obj("Ground"));
    // The ground has no Rigidbody, so the ball's side gets an empty reference, while the ground's
    // side names the ball's body.
    EXPECT_FALSE(ball.lastHit.rigidbody);
    EXPECT_EQ(ground.lastHit.rigidbody.get(), Obj("Ball").GetComponent<Rigidbody>().get());
    ASSERT_FALSE(ball.lastHit.contacts.empty());
    EXPECT_GT(ball.lastHit.contacts.front().normal.y, 0.9f);  // from the ground towards the ball
    EXPECT_NEAR(ball.lastHit.point().y, 0.0f, 0.05f);
    EXPECT_NEAR(Obj("Ball").transform().position().y, 0.5f, 0.05f);
}

TEST_F(TriggerTest, AControllerWalkingIntoAVolumeIsSeenByIt) {
    Load(Scene(
        R"({ "name": "Monster", "tag": "Player", "transform": { "position": [-3, 0, 0] }, "components": [
        { "type": "CharacterController", "fields": { "height": 1.5, "radius": 0.3 } },
        { "type": "PhysicsTestRecorder" } ] })"));
    auto& cc = Get<CharacterController>("Monster");
    // Sixty moves of 0.1 take the controller from x = -3 to 3. With a radius of 0.3 it touches the
    // volume from -1.3 to 1.3, so it passes right through and ends clear of it.
    for (int i = 0; i < 60; ++i) {
        cc.Move({0.1f, 0, 0});
        Frames(1);
    }
    EXPECT_EQ(Rec("Volume").Count("enter"), 1);
    EXPECT_EQ(Rec("Volume").Count("exit"), 1);
    EXPECT_EQ(Rec("Monster").Count("enter"), 1);
}

// The rescues' pushing collider: a trigger on a kinematic body, on a child of a character. A
// volume switched on after loading (a level's content) sees it arrive by a teleport of the
// character, see it leave, and see it again when the volume itself is moved onto it by code.
TEST_F(TriggerTest, ATriggerOnAChildOfACharacterIsSeenByAVolumeItIsPutInto) {
    Load(Scene(
        R"({ "name": "Monster", "tag": "Player", "transform": { "position": [-6, 0, 0] }, "components": [
        { "type": "CharacterController", "fields": { "height": 1.5, "radius": 0.3 } } ],
        "children": [ { "name": "Push", "tag": "P", "components": [
            { "type": "SphereCollider", "fields": { "isTrigger": true, "radius": 0.5 } },
            { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } } ] } ] })"));
    // Switched off before the first frame, so no step sees the volume until it is switched on
    // again below.
    Obj("Volume").SetActive(false);
    Frames(2);
    Obj("Volume").SetActive(true);
    Frames(2);
    Transform& monster = Obj("Monster").transform();
    Transform& volume = Obj("Volume").transform();
    struct Step {
        const char* what;
        std::function<void()> act;
        // Running totals, because the recorder is not cleared between steps: 1 and 0 after the
        // first, 1 and 1 after the second, 2 and 1 after the third.
        int pushEnters, pushExits;  // of the pushing collider, as the volume counts them
    };
    // The steps depend on their order: the last one works only because the second left the
    // character at z = -20. The lambdas hold references to the two transforms, so both objects
    // have to live through the loop.
    const Step steps[] = {
        {"put into the volume",
         [&] {
             monster.SetPosition({0, 0, 0.5f});
         },
         1, 0},
        {"put far away",
         [&] {
             monster.SetPosition({0, 0, -20});
         },
         1, 1},
        {"the volume moved onto it",
         [&] {
             volume.SetPosition({0, 0, -20});
         },
         2, 1},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.act();
        Frames(3);
        const Recorder& rec = Rec("Volume");
        // Looks for the child's name, since the volume can also report the character's own
        // collider, which arrives with it.
        auto count = [&](const std::string& kind) {
            return std::count_if(rec.events.begin(), rec.events.end(), [&](const std::string& e) {
                return e.rfind(kind + " Push", 0) == 0;
            });
        };
        EXPECT_EQ(count("enter"), st.pushEnters) << testing::PrintToString(rec.events);
        EXPECT_EQ(count("exit"), st.pushExits) << testing::PrintToString(rec.events);
    }
}

TEST_F(TriggerTest, ASceneChangeBringsNoExitsFromTheOldScene) {
    Load(Scene(R"({ "name": "Body", "components": [
        { "type": "SphereCollider" }, { "type": "Rigidbody", "fields": { "isKinematic": true } } ] })"));
    Frames(3);
    ASSERT_EQ(PhysicsWorld::Get().triggerPairCount(), 1u);
    // The new scene has a volume of the same name in the same place, but its other object stands
    // 10 m off, so a pair carried over would show up as a stay or an exit.
    Load(Scene(R"({ "name": "Elsewhere", "transform": { "position": [10, 0, 0] }, "components": [
        { "type": "SphereCollider" }, { "type": "Rigidbody", "fields": { "isKinematic": true } } ] })"));
    Frames(3);
    // Rec looks the volume up again, so this is the new scene's recorder; one fetched before the
    // load would belong to the old scene.
    EXPECT_TRUE(Rec("Volume").events.empty());
    EXPECT_EQ(PhysicsWorld::Get().triggerPairCount(), 0u);
}

TEST(PhysicsWorldLife, TheWorldGoesWithItsEngineAndTheNextEngineGetsItsOwn) {
    // Points to something only while the inner engine lives. It is checked against null there and
    // must not be followed afterwards.
    PhysicsWorld* first = nullptr;
    {
        Engine engine;
        auto g = GameObject::Create("box");
        g->AddComponent<BoxCollider>();
        g->AddComponent<Rigidbody>();
        // Find does not make a world, so a result here shows that adding the components did.
        first = PhysicsWorld::Find();
        ASSERT_NE(first, nullptr);
        engine.RunFrames(10);
    }
    EXPECT_EQ(Engine::Current(), nullptr);
    Engine engine;
    // The new engine starts without a world until something needs one. The next world's address is
    // not compared with `first`, as an allocator may hand out the same address again.
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
    GameObject::Create("box")->AddComponent<SphereCollider>();
    ASSERT_NE(PhysicsWorld::Find(), nullptr);
    engine.RunFrames(10);
}

// Put into a volume by code (a respawn, a level's start point), a character is seen by it at the
// next step as if it had walked in, and seen to leave when it is put elsewhere.
TEST_F(TriggerTest, AControllerPutIntoAVolumeByCodeIsSeenByIt) {
    Load(Scene(
        R"({ "name": "Monster", "tag": "Player", "transform": { "position": [-6, 0, 0] }, "components": [
        { "type": "CharacterController", "fields": { "height": 1.5, "radius": 0.3 } },
        { "type": "PhysicsTestRecorder" } ] })"));
    // Lets a step run with the character outside, so the enter that follows comes from the move
    // and not from where it was loaded.
    Frames(2);
    Obj("Monster").transform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(Rec("Volume").Count("enter"), 1);
    // The character's own object hears the enter too, not just the volume.
    EXPECT_EQ(Rec("Monster").Count("enter"), 1);
    Obj("Monster").transform().SetPosition({0, 0, -20});
    Frames(3);
    EXPECT_EQ(Rec("Volume").Count("exit"), 1);
}

}  // namespace
}  // namespace bb
