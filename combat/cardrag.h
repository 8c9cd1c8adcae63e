#pragma once
// A stretch of road that brakes a car for good once the player's vehicle drives onto it.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class cardrag : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> car;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
