#pragma once
// A value in a range, shown by a fill and a handle, set by code or by the pointer (press or
// drag across it, left to right). The value always reads within [minValue, maxValue] and whole
// when wholeNumbers is set, whatever order the fields were given in; onValueChanged fires when
// the value read back changes.
#include "platform/core/event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace bb {

class Slider : public Selectable, public IDragHandler {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event onValueChanged;
    Ref<RectTransform> fillRect;    // stretched from the left to the value
    Ref<RectTransform> handleRect;  // placed at the value

    float value() const { return Normalise(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override { UpdateVisuals(); }
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

  private:
    friend struct SliderFile;
    float Normalise(float v) const;
    void FollowPointer(const PointerEventData& data);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace bb
