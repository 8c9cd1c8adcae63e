#pragma once
// A balloon: a steady push along its own up keeps it rising (and tilting with it).
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace brumbolt {

class balon : public bb::Behaviour {
  public:
    float thrust = 1.0f;
    bb::Ref<bb::Rigidbody> rb;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace brumbolt
