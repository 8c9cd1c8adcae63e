#pragma once
// One on-screen driving control of the vehicle stand-in: gas, brake, steer left or steer
// right. It holds its control down for as long as a finger rests on it, which a plain button's
// click cannot tell. Without a car set it drives the one tagged "PlayerVehicle".
#include "platform/core/engine.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/ui/pointer_events.h"

namespace bb {

enum class PedalControl : int32_t { Gas = 0, Brake = 1, Left = 2, Right = 3 };

class VehiclePedal : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    Ref<VehicleController> vehicle;
    PedalControl control = PedalControl::Gas;
    bool held = false;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    // A control taken off the screen lets go, or the car would keep its throttle.
    void OnDisable() override;

  private:
    void Hold(bool on);
};

}  // namespace bb
