/*
 * Looks up the object tagged GameManager once at start and keeps references to three of its
 * components, so all three managers are expected on that one object.
 */
#include "checkpoints/level1.h"

#include "frontend/levelmanager.h"
#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void Level1::Start() {
    auto managers = GameObject::FindWithTag("GameManager");
    GM = managers->GetComponent<GameManager>();
    LM = managers->GetComponent<levelmanager>();
    hudM = managers->GetComponent<HUD_PopupManager>();
}

BB_REGISTER(Level1, "Level1") {
    type.State("GM", &Level1::GM);
    type.State("LM", &Level1::LM);
    type.State("hudM", &Level1::hudM);
}

}  // namespace brumbolt
