#pragma once
// The slippery patch: the walker who steps on it is swapped for the slipping double.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class slip : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> sliperplayer;
    bb::Ref<bb::GameObject> walkingplayer;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
