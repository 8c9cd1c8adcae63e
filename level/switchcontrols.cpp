/*
 * Swaps a button for a popup while game time stands still; the three choices all go through one
 * function that writes the steering flags and undoes the swap.
 */
#include "level/switchcontrols.h"

#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/packages/vehicle_settings.h"

using namespace bb;

namespace brumbolt {

void switchcontrols::controls() {
    btn->SetActive(false);
    controlpopup->SetActive(true);
    // Time scale is global, so everything on scaled time halts until Choose runs.
    Time::timeScale = 0;
}

void switchcontrols::Choose(bool tilt, bool wheel) {
    VehicleSettings& settings = VehicleSettings::Instance();
    settings.steerByTilt = tilt;
    settings.steeringWheel = wheel;
    controlpopup->SetActive(false);
    btn->SetActive(true);
    // Sets normal speed outright, not the scale found when the popup opened.
    Time::timeScale = 1;
}

void switchcontrols::ChangeControl1() {
    // Neither flag set leaves steering to the on-screen buttons.
    Choose(false, false);
}

void switchcontrols::ChangeControl2() {
    Choose(true, false);
}

void switchcontrols::ChangeControl3() {
    Choose(false, true);
}

BB_REGISTER(switchcontrols, "switchcontrols") {
    type.Field("btn", &switchcontrols::btn);
    type.Field("controlpopup", &switchcontrols::controlpopup);
    type.Field("car", &switchcontrols::car, [](const switchcontrols&) { return false; });
    type.Op("controls", &switchcontrols::controls);
    type.Op("ChangeControl1", &switchcontrols::ChangeControl1);
    type.Op("ChangeControl2", &switchcontrols::ChangeControl2);
    type.Op("ChangeControl3", &switchcontrols::ChangeControl3);
}

}  // namespace brumbolt
