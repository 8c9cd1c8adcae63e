/*
 * Opens the door and the bed in turn from one coroutine, with no key or objective involved.
 * Whoever enters last decides whether the button shows.
 */
#include "props/morduedoor.h"

#include "platform/anim/animator.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void morduedoor::OnTriggerEnter(Collider& other) {
    hand->gameObject().SetActive(other.CompareTag("Player"));
}

void morduedoor::actionbtndoor() {
    StartCoroutine(Open());
}

Routine morduedoor::Open() {
    hand->gameObject().SetActive(false);
    // Despite its name, the "close" trigger is what opens the door; the bed's slide below uses the
    // same name.
    doorToOpen->GetComponent<Animator>()->SetTrigger("close");
    dooropensound->SetActive(true);
    co_await Wait(5);
    dooropensound->SetActive(false);
    morguebed->GetComponent<Animator>()->SetTrigger("close");
}

BB_REGISTER(morduedoor, "morduedoor") {
    type.Field("doorToOpen", &morduedoor::doorToOpen);
    type.Field("morguebed", &morduedoor::morguebed);
    type.Field("hand", &morduedoor::hand);
    type.Field("dooropensound", &morduedoor::dooropensound);
    type.Op("actionbtndoor", &morduedoor::actionbtndoor);
}

}  // namespace brumbolt
