#pragma once
// The parts of the shared HUD only a fighting level shows (the attack buttons, the tally's
// texts, the health bar): on while the level's content group is, off again with it.
#include <vector>

#include "platform/core/engine.h"

namespace brumbolt {

class FightingHUD : public bb::Behaviour {
  public:
    std::vector<bb::Ref<bb::GameObject>> parts;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace brumbolt
