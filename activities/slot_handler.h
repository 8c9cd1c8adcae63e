#pragma once
// A place on an activity board that takes one picture, matched by name. Every drop on it is
// reported to the activity's controller as "Slotted" or "NotSlotted".
#include "platform/core/engine.h"
#include "platform/ui/pointer_events.h"

namespace brumbolt {

class SlotHandler : public bb::Behaviour, public bb::IDropHandler {
  public:
    static bb::Ref<bb::GameObject> SlottedObject;  // the picture dropped last, on any slot

    bb::Ref<bb::GameObject> ControllerObject;
    bb::Ref<bb::GameObject> SlottedItem;  // the picture this slot takes
    bb::Ref<bb::GameObject> item;         // set: the slot takes nothing

    // The slot's first child, or none.
    bb::Ref<bb::GameObject> Item() const;

    void OnDrop(bb::PointerEventData& data) override;
};

}  // namespace brumbolt
