/*
 * Turns each press and release reported for the object into a call of the matching scene-bound
 * event; the pointer data is not used.
 */
#include "platform/ui/pointer_trigger.h"

#include "platform/core/registry.h"

namespace bb {

void PointerTrigger::OnPointerDown(PointerEventData&) {
    onPointerDown.Invoke();
}

void PointerTrigger::OnPointerUp(PointerEventData&) {
    onPointerUp.Invoke();
}

BB_REGISTER(PointerTrigger, "PointerTrigger") {
    type.Field("onPointerDown", &PointerTrigger::onPointerDown);
    type.Field("onPointerUp", &PointerTrigger::onPointerUp);
}

}  // namespace bb
