#pragma once
// Our stand-in for the vehicle package's chase camera. It follows the player's vehicle from
// one of a few views (behind, far behind, the bonnet) and eases towards the spot of that view
// instead of jumping there, so a turning car swings the picture round gently. The view counter
// walks through the views on each change request and starts again at the first one once it is
// past the last, which is how a get-in always opens on the view from behind.
//
// Like the on-foot rig, a sphere swept from above the car toward the camera's spot stops the
// camera in front of a building, wall or tree crown between them, at once and never eased, so
// the picture never turns into the inside of one; it eases back out once the way is clear.
#include "platform/core/engine.h"

namespace bb {

class VehicleCamera : public Behaviour {
  public:
    Ref<Transform> playerVehicle;
    int cameraSwitchView = 0;
    int viewCount = 3;
    float smoothness = 5;  // per second; larger follows more tightly
    // The sweep starts this far above the car's origin: over the roof of a car or a truck's cab and
    // over a load on its bed, which must not pull the camera in.
    float pivotHeight = 2.2f;
    float collisionRadius = 0.4f;

    void SetPlayerVehicle(GameObject* vehicle);
    void ChangeCamera();
    // Where the camera sits and what it looks at in the current view.
    Vector3 ViewPosition() const;
    Vector3 ViewTarget() const;
    // `wanted`, brought in front of whatever stands between it and the car.
    Vector3 Clear(const Vector3& wanted) const;
    // Straight to the view's spot, for the first frame behind a new vehicle.
    void Snap();

    void LateUpdate() override;

  private:
    bool snapped_ = false;
};

}  // namespace bb
