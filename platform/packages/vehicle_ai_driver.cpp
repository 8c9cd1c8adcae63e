/*
 * Steers the car controller on the same object toward a target or round a list of waypoints. Each
 * physics step picks a point, flattens the way to it and lets SteerFor write the controller's
 * steering and throttle; without a goal or a speed, Release clears them.
 */
#include "platform/packages/vehicle_ai_driver.h"

#include <algorithm>

#include "platform/core/registry.h"

namespace bb {

void VehicleAIDriver::Release() {
    auto controller = GetComponent<VehicleController>();
    if (!controller) return;
    controller->aiDriving = false;
    controller->aiThrottle = 0;
    controller->aiSteer = 0;
}

void VehicleAIDriver::OnDisable() {
    Release();
}

void VehicleAIDriver::FixedUpdate() {
    auto controller = GetComponent<VehicleController>();
    if (!controller) return;
    if (maxSpeed <= 0 || (waypoints.empty() && !target)) {
        Release();
        return;
    }
    if (target) {
        Vector3 to = target->position() - transform().position();
        to.y = 0;
        // Right on top of the target there is no direction to normalise, so the controller keeps
        // its last inputs.
        if (glm::length(to) < 1e-3f) return;
        SteerFor(*controller, glm::normalize(to));
        return;
    }
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size()))
        currentWaypoint = 0;
    const auto& point = waypoints[currentWaypoint];
    // An empty entry is passed over, one per step, so a list of nothing but empty entries can't
    // loop for ever.
    if (!point) {
        currentWaypoint = (currentWaypoint + 1) % static_cast<int>(waypoints.size());
        return;
    }
    Vector3 to = point->position() - transform().position();
    to.y = 0;
    if (glm::length(to) < reachRadius) {
        // Wraps round: after index 2 of three comes 0. Steering toward it starts on the next step.
        currentWaypoint = (currentWaypoint + 1) % static_cast<int>(waypoints.size());
        return;
    }
    SteerFor(*controller, glm::normalize(to));
}

// Expects a level direction of length 1, as both dot products are read as shares from -1 to 1.
void VehicleAIDriver::SteerFor(VehicleController& controller, Vector3 to) {
    Vector3 forward = transform().forward();
    forward.y = 0;
    if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
    const float side = glm::dot(transform().right(), to);
    const float ahead = glm::dot(forward, to);
    controller.aiDriving = true;
    controller.engineRunning = true;
    // Full lock comes at a side share of 0.5, about 30 degrees off; a point behind gets full lock
    // toward its side, or to the right when dead astern.
    controller.aiSteer = std::clamp(ahead < 0 ? (side < 0 ? -1.0f : 1.0f) : side * 2, -1.0f, 1.0f);
    const float speed = controller.speed();
    // Slow into sharp bends as well as at the limit.
    const float wanted = maxSpeed * std::clamp(0.4f + 0.6f * ahead, 0.3f, 1.0f);
    // With maxSpeed 15, the wanted speed is 15 straight ahead, 6 square to the side and 4.5
    // straight behind. The band of 2 above it coasts, so the throttle doesn't flip between drive
    // and reverse.
    controller.aiThrottle = speed < wanted ? 1.0f : (speed > wanted + 2 ? -0.5f : 0.0f);
}

BB_REGISTER(VehicleAIDriver, "VehicleAIDriver") {
    type.Field("waypoints", &VehicleAIDriver::waypoints);
    // Only a hunter reads its target: a driver of a waypoint loop leaves it empty.
    type.Field("target", &VehicleAIDriver::target,
               [](const VehicleAIDriver& d) { return d.waypoints.empty(); });
    type.Field("maxSpeed", &VehicleAIDriver::maxSpeed);
    type.Field("reachRadius", &VehicleAIDriver::reachRadius);
    type.State("currentWaypoint", &VehicleAIDriver::currentWaypoint);
}

}  // namespace bb
