#pragma once
// A volume on a car's road that brakes the car hard while a car (tagged "car") is in it, so the
// gang's cars bunch up where the monster can reach them.
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace brumbolt {

class destroycarcounter : public bb::Behaviour {
  public:
    bb::Ref<bb::Rigidbody> car;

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
