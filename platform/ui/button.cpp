/*
 * Gates a button's click on the state of the control and its canvas, and registers its fields for
 * scene files.
 */
#include "platform/ui/button.h"

#include "platform/core/registry.h"

namespace bb {

bool Button::CanBeClicked() const {
    return isActiveAndEnabled() && IsInteractable() && ui::IsShown(gameObject());
}

void Button::OnPointerClick() {
    if (CanBeClicked()) onClick.Invoke();
}

Ref<Image> Button::image() const {
    // An assigned targetGraphic wins over the object's own Image.
    if (targetGraphic) return targetGraphic.As<Image>();
    return GetComponent<Image>();
}

BB_REGISTER(Button, "Button") {
    RegisterSelectableFields(type);
    type.Field("onClick", &Button::onClick);
}

}  // namespace bb
