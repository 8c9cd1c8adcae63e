#pragma once
// Calls bound in the scene for a finger going down on the object and coming up again: the
// press-and-hold controls that a button's click cannot express.
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"

namespace bb {

class PointerTrigger : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    Event onPointerDown;
    Event onPointerUp;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
};

}  // namespace bb
