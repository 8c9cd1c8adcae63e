#pragma once
// What a smash feels like: sits on the broken pieces that replace a smashed thing. When they
// appear, the follow camera shakes, the pieces fly apart and fall back to the ground, and a banner
// says what was found inside ("Gold found!"), for a couple of seconds. The pieces' flight is
// worked out from where each one lies, so every smash of the same thing looks the same.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace brumbolt {

class SmashFeedback : public bb::Behaviour {
  public:
    float shakeStrength = 0.35f;  // metres
    float shakeSeconds = 0.45f;
    float throwSpeed = 5;  // metres a second, upward
    std::string message;   // empty: nothing to say
    bb::Ref<bb::Text> messageText;
    float messageSeconds = 2.5f;

    void OnEnable() override;
    void Update() override;

  private:
    struct Piece {
        bb::Ref<bb::Transform> t;
        bb::Vector3 rest;
        bb::Quaternion restRotation;
        bb::Vector3 at, velocity;
        float spin;
        bool flying;
    };
    std::vector<Piece> pieces_;
    double messageUntil_ = -1;
};

}  // namespace brumbolt
