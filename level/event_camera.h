#pragma once
// The success camera: switched on when a level is won, it circles its target and keeps looking
// at it until the scene is left.
#include "platform/core/engine.h"

namespace brumbolt {

class EventCamera : public bb::Behaviour {
  public:
    bb::Ref<bb::Transform> StartPoint;  // optional
    bb::Ref<bb::Transform> Target;
    bb::Vector3 Offset{0, 0, 0};
    float RotateSpeed = 0;  // degrees per frame at time scale 1

    void Start() override;
    void Update() override;
};

}  // namespace brumbolt
