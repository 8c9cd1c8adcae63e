#pragma once
// A picture the player drags onto a slot. While it is dragged it lets the pointer through, so
// the slot beneath the finger receives the drop; a slot that takes it becomes its parent, and
// from then on the picture stays put.
#include "platform/core/engine.h"
#include "platform/ui/pointer_events.h"

namespace brumbolt {

class DraggableImage : public bb::Behaviour,
                       public bb::IBeginDragHandler,
                       public bb::IDragHandler,
                       public bb::IEndDragHandler {
  public:
    static bb::Ref<bb::GameObject> DraggedItem;  // one drag at a time

    bb::Vector3 OldPos{0, 0, 0};  // screen position when the drag began
    bb::Ref<bb::Transform> OldParent;

    void OnBeginDrag(bb::PointerEventData& data) override;
    void OnDrag(bb::PointerEventData& data) override;
    void OnEndDrag(bb::PointerEventData& data) override;
};

}  // namespace brumbolt
