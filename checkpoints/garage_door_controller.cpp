/*
 * Drives the door animator's integer "door" between 1 and 0 as bodies enter, stay in and leave the
 * trigger volume. Each trigger handler first asks Right, which pairs the body's tag with the
 * player's state at that moment, so a body that opened the door is ignored on its way out if the
 * state has changed since. Start has to fetch the animator before the first trigger arrives.
 */
#include "checkpoints/garage_door_controller.h"

#include "level/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

namespace {
Ref<LevelManager> FindLevelManager() {
    auto holder = GameObject::FindWithTag("LevelManager");
    return holder ? holder->GetComponent<LevelManager>() : Ref<LevelManager>{};
}
}  // namespace

void GarageDoorController::Start() {
    anim = GarageDoor->GetComponent<Animator>();
    LM = FindLevelManager();
}

// The level manager may come into the scene after the door; it is looked for again until found.
bool GarageDoorController::Right(Collider& other) {
    if (!LM) LM = FindLevelManager();
    const PlayerState state = LM->getPlayerState();
    return (other.CompareTag("Player") && state == PlayerState::onFoot) ||
           (other.CompareTag("PlayerVehicle") && state == PlayerState::onRide);
}

void GarageDoorController::OnTriggerEnter(Collider& other) {
    if (Right(other) && anim->GetInteger("door") != 1) {
        anim->SetInteger("door", 1);
        Debug::Log("enter");
    }
}

void GarageDoorController::OnTriggerStay(Collider& other) {
    // Stay does not need a fresh entry: when the player gets out with the monster's body already
    // inside, the next stay turns 0 into 1.
    if (Right(other)) {
        anim->SetInteger("door", 1);
        Debug::Log("stay");
    }
}

void GarageDoorController::OnTriggerExit(Collider& other) {
    if (Right(other) && anim->GetInteger("door") != 0) {
        anim->SetInteger("door", 0);
        Debug::Log("exit");
    }
}

BB_REGISTER(GarageDoorController, "GarageDoorController") {
    type.Field("GarageDoor", &GarageDoorController::GarageDoor);
    type.State("anim", &GarageDoorController::anim);
    type.State("LM", &GarageDoorController::LM);
}

}  // namespace brumbolt
