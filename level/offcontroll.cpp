/*
 * Calls through the shared HUD_PopupManager::Instance, which must be set before Start runs.
 */
#include "level/offcontroll.h"

#include "level/hud_popup_manager.h"
#include "platform/core/registry.h"

namespace brumbolt {

void offcontroll::Start() {
    HUD_PopupManager::Instance->onhideControl();
}

// No fields for a scene to set.
BB_REGISTER(offcontroll, "offcontroll") {}

}  // namespace brumbolt
