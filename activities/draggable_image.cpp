/*
 * Moves a picture with the pointer and settles its fate when the drag ends. OnBeginDrag records
 * position and parent, and OnEndDrag compares the parent with that record, so a slot must reparent
 * the picture before OnEndDrag runs.
 */
#include "activities/draggable_image.h"

#include "platform/core/registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

using namespace bb;

namespace brumbolt {

Ref<GameObject> DraggableImage::DraggedItem;

void DraggableImage::OnBeginDrag(PointerEventData&) {
    DraggedItem = &gameObject();
    const Vector2 at = gameObject().GetComponent<RectTransform>()->position();
    OldPos = {at.x, at.y, 0};
    OldParent = transform().parent();
    gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = false;
}

void DraggableImage::OnDrag(PointerEventData& data) {
    gameObject().GetComponent<RectTransform>()->SetPosition(data.position);
}

void DraggableImage::OnEndDrag(PointerEventData&) {
    gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
    // A changed parent means a slot took the picture: removing this component, not the object,
    // ends its dragging for good. Otherwise it returns to OldPos.
    if (transform().parent() != OldParent.get()) {
        Destroy(*this);
        return;
    }
    gameObject().GetComponent<RectTransform>()->SetPosition({OldPos.x, OldPos.y});
}

BB_REGISTER(DraggableImage, "DraggableImage") {
    type.Base<Behaviour>();
    type.State("OldPos", &DraggableImage::OldPos);
    type.State("OldParent", &DraggableImage::OldParent);
    type.Static("DraggedItem", &DraggableImage::DraggedItem);
}

}  // namespace brumbolt
