/*
 * Checks for the key only on entry, so a key taken in hand inside the volume counts at the next
 * entry. The press does not check again: it relies on the button being up only after that test. It
 * also needs inventory::instamce to be set.
 */
#include "props/lockeddoor.h"

#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "props/inventory.h"

using namespace bb;

namespace brumbolt {

void lockeddoor::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player") && key1->activeInHierarchy()) hand->gameObject().SetActive(true);
}

void lockeddoor::actionbtndoor() {
    inventory::instamce->spear->SetActive(true);
    doorToOpen->GetComponent<Animator>()->SetTrigger("close");
    hand->gameObject().SetActive(false);
    // Run as a coroutine so the key is spent and the objective completed at once, while the sound
    // stays on for 5 s.
    StartCoroutine(DoorSound());
    keypanelbtn->interactable = false;
    key1->SetActive(false);
    LevelManager::instance->TaskCompleted(ObjectiveName);
}

Routine lockeddoor::DoorSound() {
    dooropensound->SetActive(true);
    co_await Wait(5);
    dooropensound->SetActive(false);
}

BB_REGISTER(lockeddoor, "lockeddoor") {
    type.Field("doorToOpen", &lockeddoor::doorToOpen);
    type.Field("hand", &lockeddoor::hand);
    type.Field("keypanelbtn", &lockeddoor::keypanelbtn);
    type.Field("dooropensound", &lockeddoor::dooropensound);
    type.Field("key1", &lockeddoor::key1);
    type.Field("ObjectiveName", &lockeddoor::ObjectiveName);
    type.Op("actionbtndoor", &lockeddoor::actionbtndoor);
}

}  // namespace brumbolt
