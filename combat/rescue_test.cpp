// The rescue scenes: the push that frees a person and wins, the person kept calm by the car,
// and the children who stop at the kerb.
#include <gtest/gtest.h>

#include "checkpoints/nm_move_to_des.h"
#include "combat/hulksavemen.h"
#include "combat/mission_test_fixture.h"
#include "combat/saveamen.h"
#include "combat/stop_kids.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class RescueTest : public MissionTest {
  protected:
    void Open() {
        OpenWith(std::string(R"([
            { "id": "pusher", "name": "Pusher", "components": [
                { "type": "Animator", "fields": { "controller": )") +
                 kPersonAnim + R"( } } ] },
            { "id": "dad", "name": "Dad", "components": [
                { "type": "Animator", "fields": { "controller": )" +
                 kPersonAnim + R"( } } ] },
            { "name": "Debris", "transform": { "position": [0, 0, 10] }, "components": [
                { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 2, 2] } },
                { "type": "saveamen", "fields": { "tr": [1, 0, 1],
                    "playeranim": { "ref": "pusher", "component": "Animator" },
                    "dad": { "ref": "dad", "component": "Animator" } } },
                { "type": "hulksavemen", "fields": { "dad": { "ref": "dad", "component": "Animator" } } } ] }
        ])");
    }
    saveamen& push() { return Get<saveamen>("Debris"); }
    Animator& pusher() { return Get<Animator>("Pusher"); }
    Animator& dad() { return Get<Animator>("Dad"); }
};

// What each tag does on entering and leaving: only "P" pushes, only "Player" ends the push.
TEST_F(RescueTest, PushStartsOnThePushingColliderAndEndsOnTheBody) {
    Open();
    struct Case {
        const char* tag;
        bool enter;
        bool pushAfter;
        float z;  // of the debris afterwards
    };
    const Case cases[] = {
        {"Player", true, false, 10},  // the body alone pushes nothing
        {"P", true, true, 7},         // 10 - (1 + 2)
        {"P", false, true, 7},        // the pushing collider leaving keeps the push on
        {"Player", false, false, 7},  // the body leaving ends it
        {"P", true, true, 2},         // 7 - (1 + 4): the offset grew by 2 more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.enter ? " enters" : " leaves"));
        Collider& body = Body(c.tag);
        c.enter ? push().OnTriggerEnter(body) : push().OnTriggerExit(body);
        EXPECT_EQ(pusher().GetBool("push"), c.pushAfter);
        EXPECT_FLOAT_EQ(Obj("Debris").transform().position().z, c.z);
    }
}

// The person calms at the push, the level is won 5 s after it; a second push's own success
// comes to a level already won and changes nothing.
TEST_F(RescueTest, APushCalmsThePersonAndWinsFiveSecondsLater) {
    Open();
    push().OnTriggerEnter(Body("P"));
    EXPECT_TRUE(dad().GetBool("idle"));
    Seconds(4.9);
    EXPECT_EQ(Successes(), 0) << "no success before 5 s";
    push().OnTriggerEnter(Body("P"));
    Seconds(0.2);
    EXPECT_EQ(Successes(), 1);
    Seconds(2.1);
    EXPECT_TRUE(Success());
    Seconds(3);
    EXPECT_EQ(Successes(), 1) << "one success sequence, one advert";
    EXPECT_TRUE(Success());
}

TEST_F(RescueTest, ThePersonIdlesInEveryStepTheCarStaysInside) {
    Open();
    auto& calm = Get<hulksavemen>("Debris");
    struct Case {
        const char* tag;
        bool idle;
    };
    for (const Case& c :
         {Case{"Player", false}, Case{"PlayerVehicle", false}, Case{"mycar", true}}) {
        SCOPED_TRACE(c.tag);
        dad().ResetTrigger("idle");
        calm.OnTriggerStay(Body(c.tag));
        EXPECT_EQ(dad().GetBool("idle"), c.idle);
    }
}

// Walkers on a floor run into the kerb volume: the children's walkers switch off and they
// idle, a grown-up walker of another tag walks on.
TEST_F(RescueTest, ChildrenStopAtTheKerbAndIdle) {
    Load(std::string(R"({ "scene": "T", "objects": [
        { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [
            { "type": "BoxCollider", "fields": { "size": [30, 1, 30] } } ] },
        { "id": "goal", "name": "Goal", "transform": { "position": [10, 0, 0] } },
        { "name": "Kerb", "transform": { "position": [4, 1, 0] }, "components": [
            { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [1, 2, 30] } },
            { "type": "stop_kids" } ] },
        { "name": "Kid", "tag": "ped", "transform": { "position": [0, 0, 0] }, "components": [
            { "type": "CapsuleCollider", "fields": { "isTrigger": true, "radius": 0.3, "height": 1.2 } },
            { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } },
            { "type": "NavMeshAgent", "fields": { "speed": 3, "radius": 0.3 } },
            { "type": "Animator", "fields": { "controller": )") +
         kPersonAnim + R"( } },
            { "type": "NM_MoveToDes", "fields": { "goal": { "ref": "goal", "component": "Transform" } } } ] },
        { "name": "Man", "transform": { "position": [0, 0, 4] }, "components": [
            { "type": "CapsuleCollider", "fields": { "isTrigger": true, "radius": 0.3, "height": 1.2 } },
            { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } },
            { "type": "NavMeshAgent", "fields": { "speed": 3, "radius": 0.3 } },
            { "type": "Animator", "fields": { "controller": )" +
         kPersonAnim + R"( } },
            { "type": "NM_MoveToDes", "fields": { "goal": { "ref": "goal", "component": "Transform" } } } ] }
    ] })");
    Until([&] { return !Get<NM_MoveToDes>("Kid").enabled(); }, 5);
    EXPECT_EQ(Get<Animator>("Kid").GetCurrentStateName(), "HumanoidIdle");
    // The agent keeps the goal its walker gave it: a level sets the children's goal at the kerb.
    EXPECT_NEAR(Get<NavMeshAgent>("Kid").destination.x, 10, 0.3);
    EXPECT_TRUE(Get<NM_MoveToDes>("Man").enabled());
    EXPECT_EQ(Get<Animator>("Man").GetCurrentStateName(), "Walk");
}

}  // namespace
}  // namespace bb::test
