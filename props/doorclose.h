#pragma once
// A door that shuts behind the monster as it passes.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class doorclose : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> doorToOpen;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
