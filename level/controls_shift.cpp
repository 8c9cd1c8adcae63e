/*
 * Toggles the active state of the object carrying the button, and registers both operations by
 * name so scenes can bind them.
 */
#include "level/controls_shift.h"

#include "platform/core/registry.h"

namespace brumbolt {

// SitIn must be assigned before either operation runs.
void ControlsShift::ShowButton() {
    SitIn->gameObject().SetActive(true);
}

void ControlsShift::HideButton() {
    SitIn->gameObject().SetActive(false);
}

BB_REGISTER(ControlsShift, "ControlsShift") {
    type.Field("SitIn", &ControlsShift::SitIn);
    type.Field("PlayerControls", &ControlsShift::PlayerControls);
    type.Field("VehicleControls", &ControlsShift::VehicleControls);
    type.Op("ShowButton", &ControlsShift::ShowButton);
    type.Op("HideButton", &ControlsShift::HideButton);
}

}  // namespace brumbolt
