/*
 * Press and release both go through Hold, which records the state and sets the matching flag on
 * the car's controller; the controller acts on it when it next reads its input.
 */
#include "platform/packages/vehicle_pedal.h"

#include "platform/core/registry.h"

namespace bb {

BB_ENUM(PedalControl, "PedalControl", {{"Gas", 0}, {"Brake", 1}, {"Left", 2}, {"Right", 3}});

void VehiclePedal::Hold(bool on) {
    held = on;
    // The lookup waits until the pedal is used, so the car may appear after the pedal does.
    if (!vehicle)
        if (GameObject* car = Engine::Get().FindWithTag("PlayerVehicle"))
            vehicle = car->GetComponent<VehicleController>();
    if (!vehicle) return;
    switch (control) {
        case PedalControl::Gas:
            vehicle->gasHeld = on;
            break;
        case PedalControl::Brake:
            vehicle->brakeHeld = on;
            break;
        case PedalControl::Left:
            vehicle->leftHeld = on;
            break;
        case PedalControl::Right:
            vehicle->rightHeld = on;
            break;
    }
}

void VehiclePedal::OnPointerDown(PointerEventData&) {
    Hold(true);
}
void VehiclePedal::OnPointerUp(PointerEventData&) {
    Hold(false);
}
void VehiclePedal::OnDisable() {
    // An idle pedal changes nothing when disabled, so it cannot release a control that another
    // pedal holds.
    if (held) Hold(false);
}

BB_REGISTER(VehiclePedal, "VehiclePedal") {
    type.Field("vehicle", &VehiclePedal::vehicle);
    type.Field("control", &VehiclePedal::control);
    type.State("held", &VehiclePedal::held);
}

}  // namespace bb
