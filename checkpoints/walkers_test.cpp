// Walkers on the real navigation mesh: the patrol's round with its stops, the random patrol,
// the one-goal walker, and walkers held back until play begins.
#include <gmock/gmock.h>

#include "checkpoints/nm_move_to_des.h"
#include "checkpoints/nm_patrol.h"
#include "checkpoints/start_navmesh.h"
#include "level/level_test_fixture.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

const char* kWalkerAnim =
    R"({"parameters": [{"name": "x", "type": "float"}, {"name": "y", "type": "float"}],
        "layers": [{"states": [{"name": "Idle", "loop": true}]}]})";

class WalkerTest : public EngineTest {
  protected:
    // A 20 m floor, three points and a walker at the middle carrying `walker`.
    void Open(const std::string& walker) {
        Load(std::string(R"({ "scene": "T", "objects": [
            { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [
                { "type": "BoxCollider", "fields": { "size": [20, 1, 20] } } ] },
            { "id": "p0", "name": "P0", "transform": { "position": [5, 0, -5] } },
            { "id": "p1", "name": "P1", "transform": { "position": [5, 0, 5] } },
            { "id": "p2", "name": "P2", "transform": { "position": [-5, 0, 5] } },
            { "name": "Walker", "components": [
                { "type": "NavMeshAgent", "fields": { "speed": 3.5, "radius": 0.4 } },
                { "type": "Animator", "fields": { "controller": )") +
             kWalkerAnim + " } }, " + walker + " ] } ] }");
    }
    NavMeshAgent& agent() { return Get<NavMeshAgent>("Walker"); }
    Vector3 At() { return Obj("Walker").transform().position(); }
    Vector3 Point(int i) { return Obj("P" + std::to_string(i)).transform().position(); }
    int Nearest() {
        for (int i = 0; i < 3; ++i)
            if (glm::length(agent().destination - Point(i)) < 0.3f) return i;
        return -1;
    }
};

const char* kPatrol = R"({ "type": "NM_Patrol", "fields": {
    "points": [ { "ref": "p0", "component": "Transform" }, { "ref": "p1", "component": "Transform" },
                { "ref": "p2", "component": "Transform" } ], "MoveToStart": true } })";

// Points 0, 1, 2, 0 in turn, each walk set off 4 s after the walker stood still at the last.
TEST_F(WalkerTest, PatrolVisitsItsPointsInTurnWithFourSecondStops) {
    Open(kPatrol);
    auto& patrol = Get<NM_Patrol>("Walker");
    std::vector<int> visits;
    double arrived = 0;  // game time the walker came within reach, the start counts
    bool walking = false;
    int last = patrol.destPoint;
    for (int i = 0; i < 60 * 60 && visits.size() < 4; ++i) {
        Frames(1);
        if (patrol.destPoint != last) {
            visits.push_back(Nearest());
            EXPECT_NEAR(Time::time - arrived, 4, 0.1) << "hop " << visits.size();
            last = patrol.destPoint;
            walking = true;
        } else if (walking && !agent().pathPending && agent().remainingDistance < 0.5f) {
            arrived = Time::time;
            walking = false;
            EXPECT_LT(glm::length(At() - Point(visits.back())), 0.6f);
        }
    }
    EXPECT_THAT(visits, ::testing::ElementsAre(0, 1, 2, 0));
}

// Random with two points: the last is never drawn, so it always goes to the first.
TEST_F(WalkerTest, RandomPatrolOfTwoAlwaysGoesToTheFirst) {
    Open(R"({ "type": "NM_Patrol", "fields": { "isRandom": true,
        "points": [ { "ref": "p0", "component": "Transform" }, { "ref": "p1", "component": "Transform" } ] } })");
    for (int hop = 0; hop < 3; ++hop) {
        Seconds(4.2);
        EXPECT_EQ(Nearest(), 0) << "hop " << hop;
        Until([&] { return !agent().pathPending && agent().remainingDistance < 0.5f; });
    }
}

class BrokenPatrolTest : public WalkerTest, public ::testing::WithParamInterface<const char*> {};

// A point number beyond the list, or no points at all, stop the hop: the walker stays put and
// no second hop is scheduled.
TEST_P(BrokenPatrolTest, StandsStill) {
    Open(std::string(R"({ "type": "NM_Patrol", "fields": { )") + GetParam() + " } }");
    Frames(5 * 60);
    EXPECT_FALSE(agent().hasPath);
    EXPECT_TRUE(Get<NM_Patrol>("Walker").go);
    EXPECT_LT(glm::length(At()), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    AuthoringFaults, BrokenPatrolTest,
    ::testing::Values(R"("destPoint": 7, "points": [ { "ref": "p0", "component": "Transform" } ])",
                      R"("points": [])"));

// The one-goal walker takes its goal at start and keeps it when the goal moves; its animation
// hears the way it moves.
TEST_F(WalkerTest, MoveToDestinationTakesTheGoalOnce) {
    Open(
        R"({ "type": "NM_MoveToDes", "fields": { "goal": { "ref": "p1", "component": "Transform" } } })");
    Frames(2);
    Obj("P1").transform().SetPosition({-5, 0, -5});
    Frames(30);
    EXPECT_LT(glm::length(agent().destination - Vector3(5, 0, 5)), 0.3f);
    EXPECT_NEAR(Get<Animator>("Walker").GetFloat("x"), agent().velocity.x, 1e-4);
    EXPECT_GT(agent().velocity.x, 0.1f);
    Until([&] { return !agent().pathPending && agent().remainingDistance < 0.5f; });
    EXPECT_LT(glm::length(At() - Vector3(5, 0, 5)), 0.6f);
}

// An animation that walks on the speed it is fed, as the children at the kerb have: a walker
// switched off half-way must leave it standing, not walking on the speed it last fed.
TEST_F(WalkerTest, AWalkerSwitchedOffLeavesItsAnimationStanding) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [
            { "type": "BoxCollider", "fields": { "size": [20, 1, 20] } } ] },
        { "id": "p1", "name": "P1", "transform": { "position": [8, 0, 0] } },
        { "name": "Walker", "components": [
            { "type": "NavMeshAgent", "fields": { "speed": 3.5, "radius": 0.4 } },
            { "type": "Animator", "fields": { "controller": {
                "parameters": [{"name": "x", "type": "float"}, {"name": "y", "type": "float"}],
                "layers": [{"defaultState": "Idle", "states": [{"name": "Idle", "loop": true}, {"name": "Walk", "loop": true}],
                  "transitions": [
                    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "x", "mode": "Greater", "value": 0.1}]},
                    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "x", "mode": "Less", "value": 0.1}]}]}]} } },
            { "type": "NM_MoveToDes", "fields": { "goal": { "ref": "p1", "component": "Transform" } } } ] } ] })");
    Animator& anim = Get<Animator>("Walker");
    Until([&] { return anim.IsInState("Walk"); }, 3);
    Get<NM_MoveToDes>("Walker").SetEnabled(false);
    Frames(10);
    EXPECT_EQ(anim.GetFloat("x"), 0);
    EXPECT_TRUE(anim.IsInState("Idle"));
}

class StartNavmeshTest : public LevelTest {};

// Walkers held back under startNavmesh stand until OK is tapped; then both are switched on.
TEST_F(StartNavmeshTest, WalkersStartWithPlay) {
    Open();
    auto walker = GameObject::Create("Pedestrian");
    walker->AddComponent<NavMeshAgent>();
    auto& patrol = walker->AddComponent<NM_Patrol>();
    auto& mover = walker->AddComponent<NM_MoveToDes>();
    patrol.SetEnabled(false);
    mover.SetEnabled(false);
    walker->AddComponent<startNavmesh>();
    Frames(1);
    Until([&] { return Obj("PopCanvas/StartOK").activeInHierarchy(); });
    EXPECT_FALSE(patrol.enabled());
    EXPECT_FALSE(mover.enabled());
    EXPECT_FALSE(patrol.go);
    Tap("PopCanvas/StartOK");
    Frames(1);
    EXPECT_TRUE(patrol.enabled());
    EXPECT_TRUE(mover.enabled());
}

}  // namespace
}  // namespace bb::test
