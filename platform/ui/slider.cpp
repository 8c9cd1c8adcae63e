/*
 * Keeps a raw number and reads it through the range, so value() follows later changes to minValue,
 * maxValue or wholeNumbers. Code and pointer input both end in SetValue, which stores, moves the
 * fill and handle, then notifies.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"

namespace bb {

float Slider::Normalise(float v) const {
    // A maximum below the minimum collapses the range to minValue, because std::clamp needs
    // ordered bounds.
    const float lo = minValue, hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        // Rounding alone could leave the range: with 0.5..3.7, 3.6 rounds to 4 and is brought back
        // to last, 3.
        const float first = std::ceil(lo), last = std::max(first, std::floor(hi));
        v = std::clamp(std::round(v), first, last);
    }
    return v;
}

void Slider::SetValue(float v) {
    // Compared as read back, so pushing past the maximum when already there fires nothing. The
    // visuals move before the event, so listeners find them up to date.
    const float before = value();
    value_ = Normalise(v);
    UpdateVisuals();
    if (value() != before) onValueChanged.Invoke();
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Normalise(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    // An empty or reversed range reads as 0 instead of dividing by zero.
    return span > 0 ? (value() - minValue) / span : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    FollowPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    FollowPointer(data);
}

void Slider::FollowPointer(const PointerEventData& data) {
    // Checked on each move, so a slider disabled in mid-drag stops following.
    if (!IsInteractable()) return;
    const ScreenRect r = ui::RectOf(gameObject());
    // With the slider at x 100 and 200 wide, a pointer at 150 gives 0.25; beyond the ends it is
    // clamped.
    if (r.width > 0) SetNormalizedValue((data.position.x - r.x) / r.width);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (auto* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (auto* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

// Files may give the value before the range: it is kept as written and read through the range.
struct SliderFile {
    static float Get(Slider& s) { return s.value(); }
    // Clamping here would cut a value of 5 to 1 if the file gave maxValue 10 after it.
    static void Set(Slider& s, float v) { s.value_ = v; }
};

BB_REGISTER(Slider, "Slider") {
    RegisterSelectableFields(type);
    type.Field("minValue", &Slider::minValue);
    type.Field("maxValue", &Slider::maxValue);
    type.Property("value", &SliderFile::Get, &SliderFile::Set);
    type.Field("wholeNumbers", &Slider::wholeNumbers);
    type.Field("onValueChanged", &Slider::onValueChanged);
    type.Field("fillRect", &Slider::fillRect);
    type.Field("handleRect", &Slider::handleRect);
    type.Op("SetValue", &Slider::SetValue);
}

}  // namespace bb
