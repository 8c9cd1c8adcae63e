/*
 * Forwards a component's requests to its owner object, the current engine and the current
 * scheduler. Each timed call passes the component itself along, so the scheduler knows whose
 * sequences and delayed calls are meant. The transform and tag lookups dereference owner_
 * unchecked, so they need a component already attached to an object.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bb {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::typeName() const {
    return type_->name;
}

bool Component::isActiveAndEnabled() const {
    // owner_ is tested before it is used, so an unattached component yields false.
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const {
    return owner_->CompareTag(tag);
}

void Component::SetEnabledInternal(bool on) {
    // Setting the same value again must not notify the engine. The flag changes before the call
    // below because OnEnabledChanged reads it to choose between Activate and Deactivate.
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_ && owner_->live()) Engine::Get().OnEnabledChanged(*this);
}

Coroutine Component::StartCoroutine(Routine routine) {
    return Scheduler::Current().Start(*this, std::move(routine));
}

void Component::StopCoroutine(Coroutine handle) {
    if (!handle) return;
    // Only this component's own sequences, as the handle came from it.
    Scheduler::Current().StopOwned(*this, handle.id);
}

void Component::StopAllCoroutines() {
    Scheduler::Current().StopAllOf(*this);
}

void Component::Invoke(std::string_view method, double delay) {
    Scheduler::Current().Invoke(*this, method, delay, 0);
}

void Component::InvokeRepeating(std::string_view method, double first, double every) {
    if (every <= 0) {
        // A zero interval would fire without end within one frame.
        Scheduler::Current().Invoke(*this, method, first, 0);
        return;
    }
    Scheduler::Current().Invoke(*this, method, first, every);
}

void Component::CancelInvoke() {
    // The name is empty here; the final true selects every delayed call of this component.
    Scheduler::Current().CancelInvokes(*this, {}, true);
}

void Component::CancelInvoke(std::string_view method) {
    Scheduler::Current().CancelInvokes(*this, method, false);
}

bool Component::IsInvoking(std::string_view method) const {
    return Scheduler::Current().IsInvoking(*this, method);
}

}  // namespace bb
