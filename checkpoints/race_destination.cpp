/*
 * Fails the level when a collider tagged "Rival" enters this object's trigger; the LevelManager
 * that is told so is looked up once, in Start.
 */
#include "checkpoints/race_destination.h"

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void RaceDestination::Start() {
    auto holder = GameObject::FindWithTag("LevelManager");
    if (holder) LM = holder->GetComponent<LevelManager>();
}

void RaceDestination::OnTriggerEnter(Collider& other) {
    Debug::Log(other.gameObject().name());
    if (!other.CompareTag("Rival")) return;
    // Set ahead of Failed(), so the reason is already stored when the level is failed.
    if (GameManager::Instance) GameManager::Instance->SetFailReason("The rival got there first");
    LM->Failed();
}

BB_REGISTER(RaceDestination, "RaceDestination") {
    type.State("LM", &RaceDestination::LM);
}

}  // namespace brumbolt
