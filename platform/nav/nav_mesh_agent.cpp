/*
 * Keeps an agent's own state in step with NavigationSystem, which it joins when enabled and leaves
 * when disabled or destroyed. SetDestination checks the target against the current mesh and hands
 * it over at once if the agent is registered, or marks it as pending otherwise. The block at the
 * end exposes settings, running state and ResetPath to the registry.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <sstream>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/nav/navigation_system.h"

namespace bb {

void NavMeshAgent::OnEnable() {
    NavigationSystem::Get().Add(*this);
}

void NavMeshAgent::OnDisable() {
    // It stands still where it is; the destination waits for it to be switched on again.
    if (auto* s = registered_ ? NavigationSystem::Find() : nullptr) s->Remove(*this);
    velocity = Vector3(0);
}

void NavMeshAgent::OnDestroy() {
    if (auto* s = registered_ ? NavigationSystem::Find() : nullptr) s->Remove(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    auto& system = NavigationSystem::Get();
    auto mesh = system.mesh();
    Vector3 at;
    unsigned int polygon = 0;
    // The box reaches 2 units sideways and 4 up or down, so a target 3 units above the floor is
    // still accepted. A refusal leaves the previous destination in force.
    if (!mesh || !mesh->Nearest(target, {2.0f, 4.0f, 2.0f}, at, polygon)) {
        std::ostringstream where;
        where << "(" << target.x << ", " << target.y << ", " << target.z << ")";
        Debug::Log("NavMeshAgent on '" + gameObject().path() + "': the destination " + where.str() +
                   " is not on the navigation mesh");
        return false;
    }
    // Keeps the point as it was asked for, not the nearest mesh point in `at`.
    destination = target;
    hasDestination_ = true;
    hasPath = true;
    pathPending = true;
    arrived_ = false;
    if (registered_)
        system.Request(*this);
    else
        requestPending_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    // Without this, a destination set while unregistered would remain marked for handing over.
    requestPending_ = false;
    arrived_ = false;
    hasPath = pathPending = false;
    remainingDistance = 0;
    if (auto* s = NavigationSystem::Find(); s && registered_) s->Stop(*this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    return NavigationSystem::Get().Warp(*this, position);
}

BB_REGISTER(NavMeshAgent, "NavMeshAgent") {
    type.Field("speed", &NavMeshAgent::speed);
    type.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    type.Field("acceleration", &NavMeshAgent::acceleration);
    type.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    type.Field("radius", &NavMeshAgent::radius);
    type.Field("height", &NavMeshAgent::height);
    type.Field("baseOffset", &NavMeshAgent::baseOffset);
    type.Field("updateRotation", &NavMeshAgent::updateRotation);
    type.State("destination", &NavMeshAgent::destination);
    type.State("hasPath", &NavMeshAgent::hasPath);
    type.State("pathPending", &NavMeshAgent::pathPending);
    type.State("isStopped", &NavMeshAgent::isStopped);
    type.State("remainingDistance", &NavMeshAgent::remainingDistance);
    type.State("velocity", &NavMeshAgent::velocity);
    type.Op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace bb
