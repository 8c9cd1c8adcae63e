#pragma once
// The monster on foot: the on-screen joystick (or, on a desktop, the keys it reads) walks the
// monster's character controller relative to the camera, the monster turns to face where it
// goes, and its animation controller is told how fast it moves. A locked joystick gives no
// input, so the monster stands still while the HUD has taken the controls away.
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/packages/joystick.h"

namespace brumbolt {

class ThirdPersonController : public bb::Behaviour {
  public:
    bb::Ref<bb::Joystick> joystick;          // without one the keys drive it directly
    bb::Ref<bb::Transform> cameraTransform;  // without one, the camera the player sees
    bb::Ref<bb::Animator> animator;          // without one, the monster's own
    float moveSpeed = 6;                     // units per second at a full push
    float turnSpeed = 720;                   // degrees per second
    std::string speedParameter = "Speed";

    float speed = 0;  // of the last frame, what the animation controller got

    // The world direction of travel for an input vector, along the ground; its length is the
    // input's, at most 1.
    bb::Vector3 DirectionFor(bb::Vector2 input) const;

    void Update() override;
};

}  // namespace brumbolt
