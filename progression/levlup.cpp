/*
 * Reacts to a collider tagged "P" by firing the animator trigger and then reporting success;
 * nothing here remembers an earlier entry, so each new one repeats both.
 */
#include "progression/levlup.h"

#include "level/game_manager.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

using namespace bb;

namespace brumbolt {

void levlup::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag() != "P") return;
    dad->SetTrigger("idle1");
    GameManager::Instance->onSuccess();
}

BB_REGISTER(levlup, "levlup") {
    type.Field("dad", &levlup::dad);
}

}  // namespace brumbolt
