#pragma once
// Our stand-in for the vehicle package's AI driver: it takes the car controller beside it and
// drives from waypoint to waypoint, round the list again after the last, never faster than
// `maxSpeed`. A maximum speed of 0, or the component switched off, hands the controller back
// with its inputs released, so the car only rolls out. Given a `target`, it hunts that instead:
// it steers for where the target is now, step after step, and leaves the waypoints alone.
#include <vector>

#include "platform/core/engine.h"
#include "platform/packages/vehicle_controller.h"

namespace bb {

class VehicleAIDriver : public Behaviour {
  public:
    std::vector<Ref<Transform>> waypoints;
    Ref<Transform> target;  // a moving body to hunt; empty to drive the waypoints
    float maxSpeed = 15;
    float reachRadius = 4;  // a waypoint counts as passed this close
    int currentWaypoint = 0;

    void FixedUpdate() override;
    void OnDisable() override;

  private:
    void Release();
    void SteerFor(VehicleController& controller, Vector3 to);
};

}  // namespace bb
