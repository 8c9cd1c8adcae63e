#pragma once
// A banana reaching the person who slips: they fall, the laugh shows and the level is won, for
// every banana.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class ballroll : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> ped;
    bb::Ref<bb::GameObject> moral;
    bb::Ref<bb::GameObject> laugh;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
