/*
 * Judges a drop by object name, takes a matching picture in as a child, and messages the verdict
 * to the controller. The static SlottedObject is set before the message, so
 * LabelImagewithVideo::Slotted() can read which picture it was.
 */
#include "activities/slot_handler.h"

#include "activities/draggable_image.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"

using namespace bb;

namespace brumbolt {

Ref<GameObject> SlotHandler::SlottedObject;

Ref<GameObject> SlotHandler::Item() const {
    if (transform().childCount() == 0) return {};
    Debug::Log("has child");
    return &transform().GetChild(0).gameObject();
}

void SlotHandler::OnDrop(PointerEventData&) {
    SlottedObject = DraggableImage::DraggedItem;
    GameObject* dragged = DraggableImage::DraggedItem.get();
    const char* verdict = "NotSlotted";
    // A set item, no current drag or no wanted picture each leave the verdict at NotSlotted.
    if (!item && dragged && SlottedItem && dragged->name() == SlottedItem->name()) {
        dragged->transform().SetParent(&transform());
        // Local zero is relative to the parent, so this must follow SetParent.
        if (auto rect = dragged->GetComponent<RectTransform>())
            rect->SetLocalPosition({0, 0});
        else
            dragged->transform().SetLocalPosition({0, 0, 0});
        verdict = "Slotted";
    }
    ControllerObject->SendMessage(verdict);
    DraggableImage::DraggedItem.reset();
}

BB_REGISTER(SlotHandler, "SlotHandler") {
    type.Base<Behaviour>();
    type.Field("ControllerObject", &SlotHandler::ControllerObject);
    type.Field("SlottedItem", &SlotHandler::SlottedItem);
    type.Field("item", &SlotHandler::item, [](const SlotHandler&) { return false; });
    type.Static("SlottedObject", &SlotHandler::SlottedObject);
    type.Op("Item", &SlotHandler::Item);
}

}  // namespace brumbolt
