/*
 * Keeps the pushball flag on myplayer's Animator true from a Player collider's entry to its exit.
 */
#include "props/ballmove.h"

#include "platform/anim/animator.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void ballmove::OnTriggerEnter(Collider& other) {
    // A bool, unlike a trigger, stays set until OnTriggerExit clears it.
    if (other.CompareTag("Player")) myplayer->GetComponent<Animator>()->SetBool("pushball", true);
}

void ballmove::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) myplayer->GetComponent<Animator>()->SetBool("pushball", false);
}

BB_REGISTER(ballmove, "ballmove") {
    type.Field("myplayer", &ballmove::myplayer);
}

}  // namespace brumbolt
