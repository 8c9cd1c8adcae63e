#pragma once
// A volume around a car that brakes the car all but to a stand while the monster (tagged
// "Player") is in it: a car the monster walks up to waits to be smashed.
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace brumbolt {

class destroycurscene : public bb::Behaviour {
  public:
    bb::Ref<bb::Rigidbody> car;  // its own object's body, taken when the scene starts

    void Start() override;
    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;
};

}  // namespace brumbolt
