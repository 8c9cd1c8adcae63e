#include "story/teacher_walk.h"

#include <algorithm>
#include <cmath>

#include "checkpoints/nm_move_to_des.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

using namespace bb;

namespace brumbolt::story {

Routine Hop(Route route, Ref<NavMeshAgent> agent) {
    co_await Wait(4);
    const int n = static_cast<int>(route.points.size());
    // An empty patrol never walks: `go` stays set, so no further hop is scheduled.
    if (n == 0) co_return;
    const int index = route.isRandom ? Random::Range(0, n - 1) : route.destPoint;
    // A point number beyond the list is an authoring fault like an empty list.
    if (index < 0 || index >= n) co_return;
    agent->SetDestination(route.points[index]->position());
    if (route.MoveToStart) route.destPoint = (route.destPoint + 1) % n;
    route.go = false;
}

void PatrolStep(Behaviour& self, Route route, NavMeshAgent& agent, Animator& anim) {
    if (!agent.pathPending && agent.remainingDistance < 0.5f && !route.go) {
        route.go = true;
        self.StartCoroutine(Hop(route, Ref<NavMeshAgent>(agent)));
    }
    checkpoints::FeedWalk(anim, agent);
}

void TurnTowards(Transform& who, const Vector3& target) {
    const Vector3 from = who.forward();
    const Vector3 to = target - who.position();
    const float lenTo = glm::length(to);
    if (lenTo < 1e-6f) return;
    const Vector3 a = glm::normalize(from);
    const Vector3 b = to / lenTo;
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    const float maxStep = 15.0f * static_cast<float>(Time::deltaTime);
    Vector3 dir = b;
    if (angle > maxStep && angle > 1e-6f) {
        Vector3 axis = glm::cross(a, b);
        // Straight behind: any turn about the up axis will do.
        if (glm::length(axis) < 1e-6f) axis = math::kUp;
        dir = glm::angleAxis(maxStep, glm::normalize(axis)) * a;
    }
    who.SetRotation(math::LookRotation(dir));
}

void StepTowards(Transform& who, const Vector3& target) {
    const Vector3 p = who.position();
    const Vector3 d = target - p;
    const float len = glm::length(d);
    const float step = static_cast<float>(Time::deltaTime);
    who.SetPosition(len <= step || len < 1e-6f ? target : p + d / len * step);
}

}  // namespace brumbolt::story
