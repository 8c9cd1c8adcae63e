/*
 * Start shows the canvas, and the trigger volume shows btn while the player is inside. The answers
 * arrive through the registered operations: wrongbtn fails the level, rightbtn wins it, and Tipp
 * shows a hint without deciding anything.
 */
#include "story/pedofilesidentify.h"

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

using namespace bb;

namespace brumbolt {

void pedofilesidentify::Start() {
    canvass->SetActive(true);
}

void pedofilesidentify::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) btn->gameObject().SetActive(true);
}

void pedofilesidentify::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) btn->gameObject().SetActive(false);
}

void pedofilesidentify::wrongbtn() {
    GameManager::Instance->onFail();
}

void pedofilesidentify::rightbtn() {
    // The moral image and the event camera are switched on before the win is reported, so both are
    // already up when onSuccess runs.
    moralimage->SetActive(true);
    LevelManager::Instance->EventCamera->SetActive(true);
    GameManager::Instance->onSuccess();
}

// Every press shows the hint for its own 10 s, so a second press does not cut the first short.
void pedofilesidentify::Tipp() {
    StartCoroutine(Hint());
}

// Being a coroutine, it lets Tipp return at once while the 10 s wait runs on across later frames.
Routine pedofilesidentify::Hint() {
    Tip->SetActive(true);
    co_await Wait(10);
    Tip->SetActive(false);
}

BB_REGISTER(pedofilesidentify, "pedofilesidentify") {
    type.Field("btn", &pedofilesidentify::btn);
    type.Field("Tip", &pedofilesidentify::Tip);
    type.Field("canvass", &pedofilesidentify::canvass);
    type.Field("moralimage", &pedofilesidentify::moralimage);
    type.Op("wrongbtn", &pedofilesidentify::wrongbtn);
    type.Op("rightbtn", &pedofilesidentify::rightbtn);
    type.Op("Tipp", &pedofilesidentify::Tipp);
}

}  // namespace brumbolt
