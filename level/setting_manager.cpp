/*
 * Registers SettingManager under its name, adding no fields or state.
 */
#include "level/setting_manager.h"

#include "platform/core/registry.h"

namespace brumbolt {

BB_REGISTER(SettingManager, "SettingManager") {}

}  // namespace brumbolt
