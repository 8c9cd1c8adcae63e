#pragma once
// A marker that wins the level the moment it starts: placed on an object a checkpoint
// activates, it ends the level there.
#include "platform/core/engine.h"

namespace brumbolt {

class levelcomp : public bb::Behaviour {
  public:
    void Start() override;
};

}  // namespace brumbolt
