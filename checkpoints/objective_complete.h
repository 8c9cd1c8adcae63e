#pragma once
// A marker in the chain for an objective the scene completes itself (a button or an animation
// event calls ActivateNext); bodies passing its volume do nothing.
#include <string>

#include "checkpoints/check_point_system.h"

namespace brumbolt {

class ObjectiveComplete : public bb::Behaviour {
  public:
    bb::Ref<LevelManager> LM;
    std::string ObjectiveName;
    TriggerType triggerType = TriggerType::Enter;

    void ActivateNext();
    void Start() override;
};

}  // namespace brumbolt
