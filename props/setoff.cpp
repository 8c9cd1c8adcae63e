/*
 * Tests the entering collider's tag against three separate cases; the first two hide the object
 * referenced here, which need not be the collider's own.
 */
#include "props/setoff.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void setoff::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("b")) boy->SetActive(false);
    if (other.CompareTag("g")) girl->SetActive(false);
    if (other.gameObject().CompareTag("boxx")) gameObject().SetActive(false);
}

BB_REGISTER(setoff, "setoff") {
    type.Field("boy", &setoff::boy);
    type.Field("girl", &setoff::girl);
}

}  // namespace brumbolt
