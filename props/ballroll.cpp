/*
 * Answers a collider tagged banana by setting off ped's animation, showing laugh and reporting
 * success to the game manager.
 */
#include "props/ballroll.h"

#include "level/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void ballroll::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("banana")) return;
    // The Animator is looked up at each hit, so ped must carry one.
    ped->GetComponent<Animator>()->SetTrigger("bana");
    laugh->SetActive(true);
    GameManager::Instance->onSuccess();
}

BB_REGISTER(ballroll, "ballroll") {
    type.Field("ped", &ballroll::ped);
    type.Field("moral", &ballroll::moral);
    type.Field("laugh", &ballroll::laugh);
}

}  // namespace brumbolt
