/*
 * Turns the attached car's speed from metres per second into whole km/h on each update and writes
 * it to the text, if one is set.
 */
#include "platform/packages/vehicle_dashboard.h"

#include <cmath>
#include <string>

#include "platform/core/registry.h"

namespace bb {

void VehicleDashboard::AttachVehicle(VehicleController* controller) {
    vehicle = controller ? Ref<VehicleController>(controller) : Ref<VehicleController>{};
}

void VehicleDashboard::Update() {
    // Without a car the last reading stays.
    if (!vehicle) return;
    // 10 m/s shows as 36.
    shownSpeed = static_cast<int>(std::lround(vehicle->speed() * 3.6f));
    if (speedText) speedText->text = std::to_string(shownSpeed) + " km/h";
}

BB_REGISTER(VehicleDashboard, "VehicleDashboard") {
    type.Field("speedText", &VehicleDashboard::speedText);
    type.State("vehicle", &VehicleDashboard::vehicle);
    type.State("shownSpeed", &VehicleDashboard::shownSpeed);
    type.Op("AttachVehicle", &VehicleDashboard::AttachVehicle);
}

}  // namespace bb
