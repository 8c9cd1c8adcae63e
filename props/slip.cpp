/*
 * Swaps the two objects when a collider tagged b enters; the double appears at its own place,
 * since no position is copied.
 */
#include "props/slip.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void slip::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("b")) return;
    walkingplayer->SetActive(false);
    sliperplayer->SetActive(true);
}

BB_REGISTER(slip, "slip") {
    type.Field("sliperplayer", &slip::sliperplayer);
    type.Field("walkingplayer", &slip::walkingplayer);
}

}  // namespace brumbolt
