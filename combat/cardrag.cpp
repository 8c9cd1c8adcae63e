/*
 * The entering collider is only tested by its tag; the drag of 10 goes to the linked `car`,
 * whichever object that is.
 */
#include "combat/cardrag.h"

#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"

using namespace bb;

namespace brumbolt {

void cardrag::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("PlayerVehicle"))
        car->GetComponent<Rigidbody>()->drag = 10.0f;
}

BB_REGISTER(cardrag, "cardrag") {
    type.Field("car", &cardrag::car);
}

}  // namespace brumbolt
