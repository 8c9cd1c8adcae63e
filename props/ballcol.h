#pragma once
// A banana reaching the person who slips: they fall, the level timer stops and the level is won,
// for every banana.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class ballcol : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> ped;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
