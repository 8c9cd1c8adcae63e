#pragma once
// Our stand-in for the on-screen joystick package. The component sits on the joystick's area
// (a UI object with a RectTransform and an Image to catch the finger); a drag on the area
// moves the knob (`handle`, a child) and gives an input vector of length at most 1, x right and
// y up. On a desktop the arrow keys and W A S D give the same vector, so the game can be played
// without a touch screen.
//
// The input lock freezes it: while it is set, drags and keys are ignored. Recenter puts the knob
// back where the scene placed it and the input to rest; the HUD does both when it takes the
// controls away, so the monster stops instead of walking on with the last push.
#include "platform/core/engine.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace bb {

class Joystick : public Behaviour,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
  public:
    Ref<RectTransform> handle;  // the knob
    float handleRange = 1;      // how far the knob travels, as a share of the area's half-size
    bool keyboardInput = true;  // arrow keys and W A S D
    bool lockInput = false;     // the input lock

    void SetLockInput(bool locked) { lockInput = locked; }
    void Recenter();

    // The vector of the drag while a finger holds the joystick, otherwise of the keys; zero
    // while locked.
    Vector2 input() const;
    float Horizontal() const { return input().x; }
    float Vertical() const { return input().y; }
    bool dragging() const { return dragging_; }

    // The arrow keys and W A S D held this frame, as a vector of length at most 1.
    static Vector2 KeyVector();

    void Awake() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

  private:
    void Follow(Vector2 screen);
    Vector2 drag_{0, 0};
    Vector2 handleStart_{0, 0};
    bool dragging_ = false;
};

}  // namespace bb
