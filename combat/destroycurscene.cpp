#include "combat/destroycurscene.h"

#include "platform/core/registry.h"
#include "platform/physics/collider.h"

using namespace bb;

namespace brumbolt {

void destroycurscene::Start() {
    car = GetComponent<Rigidbody>();
}

void destroycurscene::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) car->drag = 100.0f;
}

void destroycurscene::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) car->drag = 1.0f;
}

BB_REGISTER(destroycurscene, "destroycurscene") {
    type.State("car", &destroycurscene::car);
}

}  // namespace brumbolt
