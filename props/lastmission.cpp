/*
 * Runs the level's last step through state it shares with the inventory. Entering the volume makes
 * the first-aid box selectable, and the button appears once the box is in hand, whether on entry
 * or while staying. The press then swaps the figures, starts the cutscene and reports the win
 * without waiting for it to finish.
 */
#include "props/lastmission.h"

#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/core/registry.h"
#include "props/inventory.h"

using namespace bb;

namespace brumbolt {

Ref<lastmission> lastmission::instance;

void lastmission::Start() {
    instance = this;
}

void lastmission::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    inventory::instamce->firstaidpanelbtn->interactable = true;
    if (inventory::instamce->firstaidinhandd->activeInHierarchy()) lastbtn->SetActive(true);
}

void lastmission::OnTriggerStay(Collider& other) {
    if (other.CompareTag("Player") && !lastbtn->activeSelf() &&
        inventory::instamce->firstaidinhandd->activeInHierarchy())
        lastbtn->SetActive(true);
}

void lastmission::lastbtnn() {
    inventory::instamce->firstaidinhandd->SetActive(false);
    bro1->SetActive(false);
    bro2->SetActive(true);
    bro3->SetActive(true);
    // The coroutine runs up to its wait before this call returns, so the player camera is already
    // off when EventCamera goes on.
    StartCoroutine(Cutscene());
    LevelManager::instance->EventCamera->SetActive(true);
    GameManager::Instance->onSuccess();
    LevelManager::instance->TaskCompleted("13");
}

Routine lastmission::Cutscene() {
    // The reference is held across the wait, so the popup manager must outlive the cutscene's
    // waittime seconds.
    HUD_PopupManager& hud = *LevelManager::instance->gameManager->hudPopupManager;
    hud.onhideControl();
    ingamecutscene->SetActive(true);
    LevelManager::instance->PlayerCamera->SetActive(false);
    co_await Wait(waittime);
    ingamecutscene->SetActive(false);
    LevelManager::instance->PlayerCamera->SetActive(true);
    hud.onshowcontrol();
}

BB_REGISTER(lastmission, "lastmission") {
    type.Field("lastbtn", &lastmission::lastbtn);
    type.Field("bro1", &lastmission::bro1);
    type.Field("bro2", &lastmission::bro2);
    type.Field("bro3", &lastmission::bro3);
    type.Field("ingamecutscene", &lastmission::ingamecutscene);
    type.Field("waittime", &lastmission::waittime);
    type.Op("lastbtnn", &lastmission::lastbtnn);
}

}  // namespace brumbolt
