#pragma once
// Our stand-in for the vehicle package's chase camera. It follows the player's vehicle from
// one of a few views (behind, far behind, the bonnet) and eases towards the spot of that view
// instead of jumping there, so a turning car swings the picture round gently. The view counter
// walks through the views on each change request and starts again at the first one once it is
// past the last, which is how a get-in always opens on the view from behind.
#include "platform/core/engine.h"

namespace bb {

class VehicleCamera : public Behaviour {
  public:
    Ref<Transform> playerVehicle;
    int cameraSwitchView = 0;
    int viewCount = 3;
    float smoothness = 5;  // per second; larger follows more tightly

    void SetPlayerVehicle(GameObject* vehicle);
    void ChangeCamera();
    // Where the camera sits and what it looks at in the current view.
    Vector3 ViewPosition() const;
    Vector3 ViewTarget() const;
    // Straight to the view's spot, for the first frame behind a new vehicle.
    void Snap();

    void LateUpdate() override;

  private:
    bool snapped_ = false;
};

}  // namespace bb
