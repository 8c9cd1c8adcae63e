#pragma once
// Our stand-in for the vehicle package's dashboard: the speed of the attached car, in km/h,
// written into a text on the HUD every frame.
#include "platform/core/engine.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/ui/text.h"

namespace bb {

class VehicleDashboard : public Behaviour {
  public:
    Ref<VehicleController> vehicle;
    Ref<Text> speedText;
    int shownSpeed = 0;  // km/h, rounded

    void AttachVehicle(VehicleController* controller);
    void Update() override;
};

}  // namespace bb
