#pragma once
// Beside an item lying in the level: its pick-up button is up while the monster stands by it.
// The volume sits on the item, so once the item is taken (or before it appears) it offers
// nothing.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class pickupnear : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> pickbtn;

    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;
    void OnDisable() override;
};

}  // namespace brumbolt
