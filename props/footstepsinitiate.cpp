/*
 * Has myf called repeatedly from Start on, each call placing a copy of footprint at the feet and
 * scheduling its removal. The trigger handlers separately keep playerin.
 */
#include "props/footstepsinitiate.h"

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/scene/instantiate.h"

using namespace bb;

namespace brumbolt {

void footstepsinitiate::Start() {
    // Prints come at 10, 13, 16 and 19 s and the first goes at 20, so about four lie on the ground
    // at once.
    InvokeRepeating("myf", kFirst, kEvery);
}

void footstepsinitiate::myf() {
    Ref<GameObject> copy = Instantiate(*footprint, feetposition->position(), feetrot->rotation());
    // The delayed Destroy takes the copy, not the footprint it was made from.
    if (copy) Destroy(*copy, kLasts);
}

void footstepsinitiate::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) playerin = true;
}

void footstepsinitiate::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    playerin = false;
    Debug::Log("player is Exit");
}

BB_REGISTER(footstepsinitiate, "footstepsinitiate") {
    type.Field("footprint", &footstepsinitiate::footprint);
    type.Field("feetposition", &footstepsinitiate::feetposition);
    type.Field("feetrot", &footstepsinitiate::feetrot);
    type.Field("playerin", &footstepsinitiate::playerin);
    type.Op("myf", &footstepsinitiate::myf);
}

}  // namespace brumbolt
