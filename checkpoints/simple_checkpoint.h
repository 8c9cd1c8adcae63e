#pragma once
// A waypoint in the chain that advances only when something calls it: a UI button or an
// animation event bound in the level editor.
#include "checkpoints/check_point_system.h"

namespace brumbolt {

class SimpleCheckpoint : public bb::Behaviour {
  public:
    TriggerType triggerType = TriggerType::Enter;
    bb::Ref<LevelManager> LM;

    void ActivateNext();
    void Start() override;
};

}  // namespace brumbolt
