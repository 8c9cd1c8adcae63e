#include "props/pickupnear.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void pickupnear::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) pickbtn->SetActive(true);
}

void pickupnear::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) pickbtn->SetActive(false);
}

// An item taken away or hidden gets no exit from the volume: its button goes with it.
void pickupnear::OnDisable() {
    if (pickbtn) pickbtn->SetActive(false);
}

BB_REGISTER(pickupnear, "pickupnear") {
    type.Field("pickbtn", &pickupnear::pickbtn);
}

}  // namespace brumbolt
