/*
 * Raises its own body's drag to 100 when a "Player" collider enters and sets it to 1 when one
 * leaves. Start must have fetched the body before a handler uses it.
 */
#include "combat/destroycurscene.h"

#include "platform/core/registry.h"
#include "platform/physics/collider.h"

using namespace bb;

namespace brumbolt {

void destroycurscene::Start() {
    car = GetComponent<Rigidbody>();
}

void destroycurscene::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    car->drag = 100.0f;
    inside_.emplace_back(&other);
}

void destroycurscene::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    std::erase_if(inside_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
    car->drag = 1.0f;
}

void destroycurscene::FixedUpdate() {
    if (inside_.empty()) return;
    // The empty test comes first because a reference whose collider is gone cannot be called
    // through.
    std::erase_if(inside_, [](const Ref<Collider>& c) { return !c || !c->isActiveAndEnabled(); });
    if (inside_.empty()) car->drag = 1.0f;
}

BB_REGISTER(destroycurscene, "destroycurscene") {
    type.State("car", &destroycurscene::car);
}

}  // namespace brumbolt
