/*
 * Turns pointer events and held keys into one vector of length at most 1. A press starts a drag
 * and moves continue it, both through Follow, and lifting the finger ends it through Recenter;
 * input() chooses between drag and keys at each read. Knob positions are offsets from the one
 * stored in Awake, so that must run before a drag.
 */
#include "platform/packages/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/input.h"
#include "platform/core/registry.h"

namespace bb {
namespace {
Vector2 Clamped(Vector2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    // {3, 4} has length 5 and becomes {0.6, 0.8}. A NaN length fails both comparisons and gives
    // zero.
    if (!(len <= 1)) return len > 0 ? v / len : Vector2{0, 0};  // also catches NaN
    return v;
}
}  // namespace

void Joystick::Awake() {
    if (handle) handleStart_ = handle->anchoredPosition;
}

Vector2 Joystick::KeyVector() {
    Vector2 v{0, 0};
    if (Input::GetKey("Right") || Input::GetKey("D")) v.x += 1;
    if (Input::GetKey("Left") || Input::GetKey("A")) v.x -= 1;
    if (Input::GetKey("Up") || Input::GetKey("W")) v.y += 1;
    if (Input::GetKey("Down") || Input::GetKey("S")) v.y -= 1;
    return Clamped(v);
}

Vector2 Joystick::input() const {
    if (lockInput) return {0, 0};
    if (dragging_) return drag_;
    return keyboardInput ? KeyVector() : Vector2{0, 0};
}

void Joystick::Recenter() {
    dragging_ = false;
    drag_ = {0, 0};
    if (handle) handle->anchoredPosition = handleStart_;
}

void Joystick::OnPointerDown(PointerEventData& data) {
    if (lockInput) return;
    dragging_ = true;
    Follow(data.position);
}

void Joystick::OnDrag(PointerEventData& data) {
    // A press made while locked never set dragging_, so its moves stay ignored even after the lock
    // is lifted.
    if (lockInput || !dragging_) return;
    Follow(data.position);
}

void Joystick::OnPointerUp(PointerEventData&) {
    // A finger lifted while locked still lets go; the knob was already put back by the lock.
    if (dragging_) Recenter();
}

void Joystick::Follow(Vector2 screen) {
    const ScreenRect area = ui::RectOf(gameObject());
    const float radius = std::min(area.width, area.height) * 0.5f * std::max(0.0f, handleRange);
    if (!(radius > 0)) {
        drag_ = {0, 0};
        return;
    }
    // Screen pixels run down; the joystick's y runs up, as the monster's forward does.
    const Vector2 d = screen - area.center();
    // With a radius of 100, a push of (300, 400) pixels becomes (3, -4) and is clamped to (0.6,
    // -0.8).
    drag_ = Clamped({d.x / radius, -d.y / radius});
    // Dividing by the UI scale turns pixels into layout units: at scale 2, a full push over 100
    // pixels moves the knob 50 units.
    if (handle) handle->anchoredPosition = handleStart_ + drag_ * (radius / ui::Scale());
}

BB_REGISTER(Joystick, "Joystick") {
    type.Field("handle", &Joystick::handle);
    type.Field("handleRange", &Joystick::handleRange);
    type.Field("keyboardInput", &Joystick::keyboardInput);
    type.Field("lockInput", &Joystick::lockInput);
    type.Op("Recenter", &Joystick::Recenter);
    type.Op("SetLockInput", &Joystick::SetLockInput);
}

}  // namespace bb
