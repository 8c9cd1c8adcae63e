#pragma once
// The first banana to arrive makes the player's target fall, cuts to the event camera and wins;
// later ones do nothing.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class bannafall : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> myPlayer;
    bb::Ref<bb::GameObject> sucesssound;
    bool a = false;
    bb::Ref<bb::GameObject> evcam;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
