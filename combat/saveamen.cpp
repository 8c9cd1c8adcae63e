#include "combat/saveamen.h"

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void saveamen::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("P")) return;
    playeranim->SetBool("push", true);
    tr.z += 2.0f;
    transform().SetPosition(transform().position() - tr);
    dad->SetTrigger("idle");
    // Every push schedules its own success: the person is safe whichever push did it.
    StartCoroutine(Rescued());
}

// The push starts on the pushing collider and ends on the body: the monster carries both.
void saveamen::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) playeranim->SetBool("push", false);
}

Routine saveamen::Rescued() {
    co_await Wait(5);
    GameManager::Instance->onSuccess();
}

BB_REGISTER(saveamen, "saveamen") {
    type.Field("tr", &saveamen::tr);
    type.Field("playeranim", &saveamen::playeranim);
    type.State("LM", &saveamen::LM);
    type.Field("dad", &saveamen::dad);
}

}  // namespace brumbolt
