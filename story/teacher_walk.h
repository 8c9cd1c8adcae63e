#pragma once
// What the two patrolling teachers share: the stand-and-walk hop between patrol points, the
// turn towards the monster and the straight-line chase step.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"

namespace brumbolt::story {

// The teacher's patrol, as its component keeps it; the hop reads it after its wait, so a change
// made meanwhile counts.
struct Route {
    std::vector<bb::Ref<bb::Transform>>& points;
    int32_t& destPoint;
    bool& MoveToStart;
    bool& isRandom;
    bool& go;
};

// Stands 4 s, then sends the agent to the next point.
bb::Routine Hop(Route route, bb::Ref<bb::NavMeshAgent> agent);

// One frame of patrolling: schedules a hop once the teacher stands at its point.
void PatrolStep(bb::Behaviour& self, Route route, bb::NavMeshAgent& agent, bb::Animator& anim);

// Turns `who` towards `target` by at most 15 radians a second of game time.
void TurnTowards(bb::Transform& who, const bb::Vector3& target);

// Moves `who` straight towards `target` by at most one unit a second of game time.
void StepTowards(bb::Transform& who, const bb::Vector3& target);

}  // namespace brumbolt::story
