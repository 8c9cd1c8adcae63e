/*
 * Start and Update both go through HUD_PopupManager::Instance, which must exist while this
 * component is active.
 */
#include "level/controloff.h"

#include "level/hud_popup_manager.h"
#include "platform/core/registry.h"

namespace brumbolt {

void controloff::Start() {
    HUD_PopupManager::Instance->onhideControl();
}

void controloff::Update() {
    HUD_PopupManager::Instance->onhideControl();
}

BB_REGISTER(controloff, "controloff") {}

}  // namespace brumbolt
