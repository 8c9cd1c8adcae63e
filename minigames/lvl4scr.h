#pragma once
// The flag scene: the flag waves from the start and the level is won twelve seconds in.
#include "platform/core/engine.h"

namespace brumbolt {

class Lvl4scr : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> gamemanager;
    bb::Ref<bb::GameObject> flaganimator;

    void win();
    void Start() override;
};

}  // namespace brumbolt
