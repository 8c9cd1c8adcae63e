/*
 * The trigger handlers set the drag of the body in car to 10 when a "car" collider enters and to 1
 * when one leaves. FixedUpdate covers the colliders that went without an exit.
 */
#include "combat/destroycarcounter.h"

#include "platform/core/registry.h"
#include "platform/physics/collider.h"

using namespace bb;

namespace brumbolt {

void destroycarcounter::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("car")) return;
    car->drag = 10.0f;
    inside_.emplace_back(&other);
}

void destroycarcounter::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("car")) return;
    std::erase_if(inside_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
    car->drag = 1.0f;
}

void destroycarcounter::FixedUpdate() {
    // With nothing listed the drag is left alone, not rewritten in every step.
    if (inside_.empty()) return;
    std::erase_if(inside_, [](const Ref<Collider>& c) { return !c || !c->isActiveAndEnabled(); });
    if (inside_.empty()) car->drag = 1.0f;
}

BB_REGISTER(destroycarcounter, "destroycarcounter") {
    type.Field("car", &destroycarcounter::car);
}

}  // namespace brumbolt
