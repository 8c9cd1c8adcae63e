/*
 * Each OnTriggerStay call for a "mycar" collider sets the "idle" trigger on dad again.
 */
#include "combat/hulksavemen.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void hulksavemen::OnTriggerStay(Collider& other) {
    if (other.gameObject().CompareTag("mycar")) dad->SetTrigger("idle");
}

BB_REGISTER(hulksavemen, "hulksavemen") {
    type.Field("dad", &hulksavemen::dad);
}

}  // namespace brumbolt
