/*
 * Lets the first banana set off the animation, the event camera, the win and the success sound,
 * then latches a so that later entries return at once.
 */
#include "props/bannafall.h"

#include "level/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void bannafall::OnTriggerEnter(Collider& other) {
    // A scene that sets a to true starts with the trigger already spent.
    if (a || !other.CompareTag("banana")) return;
    myPlayer->GetComponent<Animator>()->SetTrigger("bana");
    evcam->SetActive(true);
    GameManager::Instance->onSuccess();
    sucesssound->SetActive(true);
    a = true;
}

BB_REGISTER(bannafall, "bannafall") {
    type.Field("myPlayer", &bannafall::myPlayer);
    type.Field("sucesssound", &bannafall::sucesssound);
    type.Field("a", &bannafall::a);
    type.Field("evcam", &bannafall::evcam);
}

}  // namespace brumbolt
