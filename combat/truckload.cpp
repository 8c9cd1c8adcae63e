#include "combat/truckload.h"

#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"

using namespace bb;

namespace brumbolt {

void truckload::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("crate")) return;
    // The failure screen comes up at once, without the failure sequence; the level still has
    // to know it is over, or its timer or a later success would put a second popup over it.
    if (LevelManager::instance) LevelManager::instance->MarkFailed();
    if (GameManager::Instance) GameManager::Instance->FailureShown();
    HUD_PopupManager& hud = *HUD_PopupManager::Instance;
    hud.onHideHUD();
    hud.LevelFailPopup->SetActive(true);
    hud.PopCanvas->SetEnabled(true);
    car->GetComponent<Rigidbody>()->drag = 10.0f;
}

BB_REGISTER(truckload, "truckload") {
    type.Field("car", &truckload::car);
}

}  // namespace brumbolt
