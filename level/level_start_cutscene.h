#pragma once
// The opening-cutscene camera. The level manager switches its object on for the opening and off
// when the opening ends; while it is on, the camera closes in on a target, drifts back, circles,
// or leaves the flight to an authored animation.
#include "platform/core/engine.h"

namespace brumbolt {

enum class CutSceneType {
    none = 0,
    lerpFwd = 1,
    lerpBwd = 2,
    slerp = 3,
    rotateAround = 4,
    Animated = 5
};

class LevelStartCutscene : public bb::Behaviour {
  public:
    CutSceneType cutSceneType = CutSceneType::none;
    bb::Ref<bb::Transform> Target;
    float Speed = 1;
    float StopDistance = 0;
    bool UsePlayerTarget = false;
    bool UseLookAt = false;
    bool IsSkipAble = false;  // read by the level manager
    bb::Vector3 offset{0, 0, 0};

    void Start() override;
    void Update() override;

    // From a to b as two arrows from the origin: the direction turns along the great circle and
    // the length changes linearly. t is clamped to 0..1.
    static bb::Vector3 Slerp(const bb::Vector3& a, const bb::Vector3& b, float t);
};

}  // namespace brumbolt
