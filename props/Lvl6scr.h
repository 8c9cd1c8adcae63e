#pragma once
// An end zone of the park: the monster walking in wins or loses the level, as the zone is set.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class Lvl6scr : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> gamemanager;
    bool go = false;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
