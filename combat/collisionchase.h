#pragma once
// On the player's car: every ram on the criminal's car costs it a fifth of its health, and the
// ram that leaves it none wins the level.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"

namespace brumbolt {

class collisionchase : public bb::Behaviour {
  public:
    collisionchase() = default;

    int32_t health = 100;
    bb::Ref<bb::Slider> slid;
    bb::Ref<bb::GameObject> levelupp;

    void Start() override;
    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
