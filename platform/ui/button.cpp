/*
 * Passes a click through the usability check to onClick, then adds the shared tap when the
 * handlers started no sound.
 */
#include "platform/ui/button.h"

#include "platform/audio/audio.h"
#include "platform/core/registry.h"

namespace bb {

bool Button::CanBeClicked() const {
    return isActiveAndEnabled() && IsInteractable() && ui::IsShown(gameObject());
}

AudioClip Button::tapSound;

void Button::OnPointerClick() {
    if (!CanBeClicked()) return;
    // Read before the handlers run, so an unchanged count afterwards means none of them started a
    // sound.
    const uint64_t before = Audio::startedCount();
    onClick.Invoke();
    if (tap && Audio::startedCount() == before) Audio::PlayOneShot("UI", tapSound);
}

Ref<Image> Button::image() const {
    if (targetGraphic) return targetGraphic.As<Image>();
    return GetComponent<Image>();
}

BB_REGISTER(Button, "Button") {
    RegisterSelectableFields(type);
    type.Field("onClick", &Button::onClick);
    type.Field("tap", &Button::tap);
}

}  // namespace bb
