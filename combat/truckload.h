#pragma once
// Under the truck's load: a crate that falls off loses the level there and then, and the truck
// drags to a halt.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class truckload : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> car;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
