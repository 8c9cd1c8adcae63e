#pragma once
// Keeps a person calm while the player's car stands by them.
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class hulksavemen : public bb::Behaviour {
  public:
    bb::Ref<bb::Animator> dad;

    void OnTriggerStay(bb::Collider& other) override;
};

}  // namespace brumbolt
