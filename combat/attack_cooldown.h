#pragma once
// The cool-down fill over an attack button: while the button is greyed out the fill drains
// from full to empty over the attack's wind-up, so the player sees when the attack is back.
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace brumbolt {

class AttackCooldown : public bb::Behaviour {
  public:
    bb::Ref<bb::Button> button;
    bb::Ref<bb::Image> fill;
    float cooldown = 1.8f;  // seconds of game time

    void Update() override;

  private:
    bool cooling_ = false;
    double since_ = 0;
};

}  // namespace brumbolt
