#pragma once
// The on-foot camera rig: it stays behind and above the monster, swings round after it as the
// monster turns, and looks at its shoulders. It eases toward its place rather than snapping,
// so a sudden turn does not jerk the view; while the game is paused it stands still.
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

    float yaw = 0;  // the heading it looks along, degrees

    // Where the rig wants to be for the present target and heading.
    bb::Vector3 Wanted() const;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace brumbolt
