#pragma once
// Level 1's own hook: it only keeps the level's managers at hand for the scene to call on.
#include "platform/core/engine.h"

namespace brumbolt {

class GameManager;
class levelmanager;
class HUD_PopupManager;

class Level1 : public bb::Behaviour {
  public:
    bb::Ref<GameManager> GM;
    bb::Ref<levelmanager> LM;
    bb::Ref<HUD_PopupManager> hudM;

    void Start() override;
};

}  // namespace brumbolt
