#pragma once
// A volume around a car that brakes the car all but to a stand while the monster (tagged
// "Player") is in it: a car the monster walks up to waits to be smashed.
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace brumbolt {

class destroycurscene : public bb::Behaviour {
  public:
    bb::Ref<bb::Rigidbody> car;  // its own object's body, taken when the scene starts

    void Start() override;
    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;
    void FixedUpdate() override;

  private:
    // What set the brake and has not left. A body removed or switched off inside the volume
    // never leaves it; once all that set the brake are gone so, the brake comes off as if they
    // had driven out.
    std::vector<bb::Ref<bb::Collider>> inside_;
};

}  // namespace brumbolt
