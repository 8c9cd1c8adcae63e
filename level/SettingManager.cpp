/*
 * Registers SettingManager under its own name, with no fields or operations.
 */
#include "level/SettingManager.h"

#include "platform/core/registry.h"

BB_REGISTER(SettingManager, "SettingManager") {}
