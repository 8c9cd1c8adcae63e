#pragma once
// Holds the walkers of its object back until the player taps OK on the level's start popup.
#include "platform/core/engine.h"

namespace brumbolt {

class GameManager;

class startNavmesh : public bb::Behaviour {
  public:
    bb::Ref<GameManager> GM;

    void startNM();
    void Start() override;
};

}  // namespace brumbolt
