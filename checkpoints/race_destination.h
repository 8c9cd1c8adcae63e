#pragma once
// The finish of a race: the level is lost when the rival gets there.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class LevelManager;

class RaceDestination : public bb::Behaviour {
  public:
    bb::Ref<LevelManager> LM;

    void Start() override;
    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
