/*
 * Sets the close trigger on the door's Animator when a collider tagged Player enters.
 */
#include "props/doorclose.h"

#include "platform/anim/animator.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void doorclose::OnTriggerEnter(Collider& other) {
    // doorToOpen itself must carry the Animator.
    if (other.CompareTag("Player")) doorToOpen->GetComponent<Animator>()->SetTrigger("close");
}

BB_REGISTER(doorclose, "doorclose") {
    type.Field("doorToOpen", &doorclose::doorToOpen);
}

}  // namespace brumbolt
