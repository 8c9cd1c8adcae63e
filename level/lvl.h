#pragma once
// Picks the content of the chosen level: the level scene holds every level's content as groups,
// authored inactive, and this switches on the one of the level stored under "key".
#include <vector>

#include "platform/core/engine.h"

namespace brumbolt {

class lvl : public bb::Behaviour {
  public:
    std::vector<bb::Ref<bb::GameObject>> lvls;  // entry 0 is level 1
    bool UseMyKey = false;                      // try one level from the editor
    int key = 0;

    void Awake() override;
};

}  // namespace brumbolt
