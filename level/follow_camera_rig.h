#pragma once
// The on-foot camera rig: it stays behind and above the monster, swings round after it as the
// monster turns, and looks at its shoulders. It eases toward its place rather than snapping,
// so a sudden turn does not jerk the view; while the game is paused it stands still.
//
// It may sit off to one side (over the shoulder) and look a little ahead of the monster, so what
// the monster faces is in the picture rather than hidden behind its back. A sphere swept from the
// monster's head toward that place stops the camera in front of a wall, building or tree that
// stands between them: it is pulled in at once, never eased, so it never ends inside one, and it
// eases back out once the way is clear.
#include "platform/core/engine.h"

namespace brumbolt {

class FollowCameraRig : public bb::Behaviour {
  public:
    bb::Ref<bb::Transform> target;
    float distance = 7;
    float height = 3.5f;
    float lookHeight = 1.5f;
    float followSharpness = 6;  // how quickly it reaches its place, per second
    float turnSharpness = 2;    // how quickly it swings behind the monster, per second
    float shoulder = 0;         // to the monster's right, metres
    // The point looked at lies this far in front of the monster, as far to the side as the
    // camera, so the view stays parallel to the monster's heading and walking "up" is straight on.
    float lookAhead = 0;
    float pivotHeight = 2.5f;  // the sweep starts here above the monster (its head)
    float collisionRadius = 0.4f;

    float yaw = 0;  // the heading it looks along, degrees

    // Where the rig wants to be for the present target and heading.
    bb::Vector3 Wanted() const;
    // The wanted place, brought in front of whatever stands between it and the monster.
    bb::Vector3 Clear(const bb::Vector3& wanted) const;
    bb::Vector3 LookPoint() const;

    // Shakes the view for `seconds`, up to `strength` metres, dying away; a smash's jolt.
    void Shake(float strength, float seconds);

    void Start() override;
    void LateUpdate() override;

  private:
    bb::Vector3 rest_{0, 0, 0};  // where it is, shake left out
    bool shaken_ = false;
    float shakeStrength_ = 0, shakeSeconds_ = 0, shakeLeft_ = 0;
};

}  // namespace brumbolt
