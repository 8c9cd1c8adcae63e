#include "level/setting_manager.h"

#include "platform/core/registry.h"

BB_REGISTER(SettingManager, "SettingManager") {}
