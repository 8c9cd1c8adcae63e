#pragma once
// Around the ball: the monster leans into a push while it is close.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class ballmove : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> myplayer;

    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;
};

}  // namespace brumbolt
