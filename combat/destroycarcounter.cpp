#include "combat/destroycarcounter.h"

#include "platform/core/registry.h"
#include "platform/physics/collider.h"

using namespace bb;

namespace brumbolt {

void destroycarcounter::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("car")) car->drag = 10.0f;
}

void destroycarcounter::OnTriggerExit(Collider& other) {
    if (other.CompareTag("car")) car->drag = 1.0f;
}

BB_REGISTER(destroycarcounter, "destroycarcounter") {
    type.Field("car", &destroycarcounter::car);
}

}  // namespace brumbolt
