#pragma once
// What Button, Slider and Dropdown share: `interactable`, the colours of their states, and the
// graphic that shows them. A control is usable only when it and every canvas group above it are
// interactable. Touch screens have no hover, so highlightedColor is kept for the files but never
// shown.
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace bb {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool interactable = true;
    ColorBlock colors;
    // The graphic the state colour tints; when not set, the Image on the same object.
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    void SetInteractable(bool on);
    bool isPressed() const { return pressed_; }

    void OnEnable() override { RefreshTint(); }
    void OnDisable() override { pressed_ = false; }
    // The state can change under it (a field set by game code, a canvas group above), so the
    // tint is brought up to date before every draw.
    void LateUpdate() override { RefreshTint(); }
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void RefreshTint();

  private:
    bool pressed_ = false;
};

// The fields every control registers under its own type name.
template <class T>
void RegisterSelectableFields(TypeBuilder<T>& type) {
    type.Field("interactable", &Selectable::interactable);
    type.Field("colors", &Selectable::colors);
    type.State("targetGraphic", &Selectable::targetGraphic);
}

}  // namespace bb
