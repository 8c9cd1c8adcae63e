/*
 * Shows btn when a collider enters while the inventory's bowl is in hand.
 */
#include "props/bloodbowldrop.h"

#include "platform/core/registry.h"
#include "props/inventory.h"

using namespace bb;

namespace brumbolt {

void bloodbowldrop::OnTriggerEnter(Collider&) {
    // inventory::Start must have set instamce by now.
    if (inventory::instamce->bloodbowlinhand->activeInHierarchy()) btn->SetActive(true);
}

BB_REGISTER(bloodbowldrop, "bloodbowldrop") {
    type.Field("btn", &bloodbowldrop::btn);
}

}  // namespace brumbolt
