#pragma once
// Beside a runaway car: the monster's pushing collider brings up the action button, and the
// press stops the car for good and wins the level.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class carstop : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> car;
    bb::Ref<bb::GameObject> actionbtn;

    void stopit();
    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;
};

}  // namespace brumbolt
