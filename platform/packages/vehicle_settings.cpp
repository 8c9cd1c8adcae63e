#include "platform/packages/vehicle_settings.h"

namespace bb {

VehicleSettings& VehicleSettings::Instance() {
    static VehicleSettings settings;
    return settings;
}

void VehicleSettings::Reset() {
    Instance() = VehicleSettings{};
}

}  // namespace bb
