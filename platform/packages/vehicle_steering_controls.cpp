#include "platform/packages/vehicle_steering_controls.h"

#include "platform/core/registry.h"
#include "platform/packages/vehicle_settings.h"

namespace bb {

namespace {
// Only a change is made: switching an object on or off again every frame would restart what
// a held control has under the finger.
void Show(const Ref<GameObject>& obj, bool on) {
    if (obj && obj->activeSelf() != on) obj->SetActive(on);
}
}  // namespace

void VehicleSteeringControls::Start() {
    Show();
}

void VehicleSteeringControls::Update() {
    Show();
}

void VehicleSteeringControls::Show() {
    const VehicleSettings& s = VehicleSettings::Instance();
    const bool tilt = s.steerByTilt;
    const bool wheelMode = !tilt && s.steeringWheel;
    for (const auto& b : buttons) bb::Show(b, !tilt && !wheelMode);
    bb::Show(wheel, wheelMode);
    bb::Show(tiltHint, tilt);
}

BB_REGISTER(VehicleSteeringControls, "VehicleSteeringControls") {
    type.Field("buttons", &VehicleSteeringControls::buttons);
    type.Field("wheel", &VehicleSteeringControls::wheel);
    type.Field("tiltHint", &VehicleSteeringControls::tiltHint);
}

}  // namespace bb
