#pragma once
// The on-screen steering wheel of the vehicle stand-in: a finger pressed on it and pulled
// sideways turns it, `range` pixels to full lock either way; letting go lets it spring back to
// the middle. What it reads goes into the shared settings' wheel value, which the car
// controller steers by while the settings choose the wheel. A knob on its rim, when it has one,
// slides round with the turn, so the player sees how far the wheel is turned.
#include "platform/core/engine.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace bb {

class VehicleSteeringWheel : public Behaviour,
                             public IPointerDownHandler,
                             public IDragHandler,
                             public IPointerUpHandler {
  public:
    float range = 150;  // pixels of sideways pull to full lock
    float turn = 0;     // -1 (full left) to 1 (full right)
    Ref<RectTransform> knob;
    float knobTravel = 50;  // pixels the knob slides either way at full lock

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;

  private:
    void Set(float value);
    float pressX_ = 0;
};

}  // namespace bb
