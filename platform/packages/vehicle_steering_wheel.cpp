/*
 * Turns a finger's sideways distance from its press point into a steering value; every handler
 * goes through Set, which keeps the turn, the shared setting and the knob in step.
 */
#include "platform/packages/vehicle_steering_wheel.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/packages/vehicle_settings.h"

namespace bb {

void VehicleSteeringWheel::Set(float value) {
    turn = std::clamp(value, -1.0f, 1.0f);
    VehicleSettings::Instance().wheel = turn;
    if (knob) knob->anchoredPosition.x = turn * knobTravel;
}

void VehicleSteeringWheel::OnPointerDown(PointerEventData& data) {
    pressX_ = data.position.x;
    Set(0);
}

void VehicleSteeringWheel::OnDrag(PointerEventData& data) {
    // With the default range of 150, a pull of 75 pixels gives 0.5; a range of 0 or less gives 0
    // instead of dividing.
    Set(range > 0 ? (data.position.x - pressX_) / range : 0);
}

void VehicleSteeringWheel::OnPointerUp(PointerEventData&) {
    Set(0);
}

void VehicleSteeringWheel::OnDisable() {
    // The shared value outlives this wheel, so a pull cut short would otherwise keep steering.
    Set(0);
}

BB_REGISTER(VehicleSteeringWheel, "VehicleSteeringWheel") {
    type.Field("range", &VehicleSteeringWheel::range);
    type.State("turn", &VehicleSteeringWheel::turn);
    type.Field("knob", &VehicleSteeringWheel::knob);
    type.Field("knobTravel", &VehicleSteeringWheel::knobTravel);
}

}  // namespace bb
