#pragma once
// A volume on a car's road that brakes the car hard while a car (tagged "car") is in it, so the
// gang's cars bunch up where the monster can reach them.
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace brumbolt {

class destroycarcounter : public bb::Behaviour {
  public:
    bb::Ref<bb::Rigidbody> car;

    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;
};

}  // namespace brumbolt
