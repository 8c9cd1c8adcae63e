#pragma once
// The vehicle stand-in's choice of on-screen steering: the steering buttons while the shared
// settings steer by buttons, the wheel while they steer by the wheel, and neither (only a hint,
// when there is one) while they steer by tilting. It follows the settings every frame, so a
// mode chosen in a popup shows at once, even while the game stands still.
#include <vector>

#include "platform/core/engine.h"

namespace bb {

class VehicleSteeringControls : public Behaviour {
  public:
    std::vector<Ref<GameObject>> buttons;
    Ref<GameObject> wheel;
    Ref<GameObject> tiltHint;

    void Start() override;
    void Update() override;

  private:
    void Show();
};

}  // namespace bb
