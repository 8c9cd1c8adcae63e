#pragma once
// Takes out of the scene whatever reaches it: the boy, the girl, or itself when a box lands.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class setoff : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> boy;
    bb::Ref<bb::GameObject> girl;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
