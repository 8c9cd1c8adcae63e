#pragma once
// Children walking into the street stand still at the kerb: their walk animation stops and
// they idle. Their agents keep the goal the walker gave them, so a goal set at the kerb is
// where they come to rest.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class stop_kids : public bb::Behaviour {
  public:
    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
