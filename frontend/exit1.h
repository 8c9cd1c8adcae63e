#pragma once
// The close button of a panel that paused the game: hides the panel and lets time run again.
#include "platform/core/engine.h"

namespace brumbolt {

class exit1 : public bb::Behaviour {
  public:
    void exitt();
};

}  // namespace brumbolt
