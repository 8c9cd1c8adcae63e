/*
 * All callers share one static instance, built on first use; a registered reset assigns defaults
 * into it, so references to it stay valid.
 */
#include "platform/packages/vehicle_settings.h"

#include "platform/core/fresh_start.h"

namespace bb {

VehicleSettings& VehicleSettings::Instance() {
    static VehicleSettings settings;
    return settings;
}

void VehicleSettings::Reset() {
    Instance() = VehicleSettings{};
}

namespace {
[[maybe_unused]] const bool kFresh =
    AddServiceReset([](const FreshStart&) { VehicleSettings::Reset(); });
}  // namespace

}  // namespace bb
