#pragma once
// Beside the key: the monster's arrival brings up the key's pick-up button.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class keypick : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> pickkey1;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
