/*
 * Calls the HUD popup manager's onhideControl once, at Start.
 */
#include "level/forbtnslidercheck.h"

#include "level/hud_popup_manager.h"
#include "platform/core/registry.h"

namespace brumbolt {

void forbtnslidercheck::Start() {
    // Instance must already be set when this runs.
    HUD_PopupManager::Instance->onhideControl();
}

BB_REGISTER(forbtnslidercheck, "forbtnslidercheck") {}

}  // namespace brumbolt
