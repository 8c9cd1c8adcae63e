#pragma once
// What the event system tells UI components about a finger or the mouse. A component takes an
// event by deriving from the handler interface; the event system finds the handler by walking
// up from the object under the pointer to the first object with an enabled one, and calls every
// such component on that object. Clicks use bb::IPointerClickHandler from core/input.h.
//
// Order for one gesture: OnPointerDown; then, once the pointer has moved past the drag
// threshold, OnBeginDrag and OnDrag for each move; on release OnPointerUp, then either
// OnPointerClick (released over the same click handler, no drag) or OnDrop on the drop handler
// under the pointer followed by OnEndDrag on the dragged object.
#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bb {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};  // screen pixels, top-left origin, y down
    Vector2 delta{0, 0};     // since the pointer's last event
    Vector2 pressPosition{0, 0};
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> pointerDrag;   // the object being dragged
    Ref<GameObject> pointerEnter;  // the topmost raycast target under the pointer now
    bool dragging = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class IDropHandler {
  public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

}  // namespace bb
