/*
 * When a collider tagged banana enters, plays the slip on ped, switches off the level timer and
 * reports success.
 */
#include "props/ballcol.h"

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void ballcol::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("banana")) return;
    ped->GetComponent<Animator>()->SetTrigger("bana");
    // The timer is stopped before the win is reported.
    LevelManager::instance->UseTimer = false;
    GameManager::Instance->onSuccess();
}

BB_REGISTER(ballcol, "ballcol") {
    type.Field("ped", &ballcol::ped);
}

}  // namespace brumbolt
