#pragma once
// A volume that wins the level when the monster's push collider (tagged "P") walks in, after a
// character greets it through its animation trigger "idle1".
#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace bb {
class Collider;
}

namespace brumbolt {

class levlup : public bb::Behaviour {
  public:
    bb::Ref<bb::Animator> dad;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
