/*
 * Works out whether a control can be used and whether it is held, and writes the matching colour
 * into the target graphic's tint. Pointer events and SetInteractable refresh the tint at once;
 * LateUpdate catches changes made elsewhere.
 */
#include "platform/ui/selectable.h"

#include "platform/core/registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace bb {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the control itself, so a group on the same object counts too.
    for (const GameObject* g = &gameObject(); g; g = g->parentObject())
        for (auto& c : g->components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()))
                if (group->enabled() && !group->destroyed() && !group->interactable) return false;
    return true;
}

void Selectable::SetInteractable(bool on) {
    interactable = on;
    RefreshTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press on an unusable control is not remembered, so enabling it under the finger does not
    // show it pressed.
    pressed_ = IsInteractable();
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Selectable::RefreshTint() {
    // The Image found is stored, so the search is not repeated while the reference holds.
    if (!targetGraphic)
        if (auto image = GetComponent<Image>()) targetGraphic = image;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Tested before pressed_: a control disabled while held shows disabledColor.
    if (!IsInteractable())
        g->tint = colors.disabledColor;
    else
        g->tint = pressed_ ? colors.pressedColor : colors.normalColor;
}

BB_STRUCT(ColorBlock, "ColorBlock") {
    s.Field("normalColor", &ColorBlock::normalColor);
    s.Field("highlightedColor", &ColorBlock::highlightedColor);
    s.Field("pressedColor", &ColorBlock::pressedColor);
    s.Field("disabledColor", &ColorBlock::disabledColor);
}

}  // namespace bb
