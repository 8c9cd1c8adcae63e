/*
 * Raises the pick-up button when a collider tagged Player enters, and leaves it up afterwards.
 */
#include "props/keypick.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void keypick::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) pickkey1->SetActive(true);
}

BB_REGISTER(keypick, "keypick") {
    type.Field("pickkey1", &keypick::pickkey1);
}

}  // namespace brumbolt
