#pragma once
// The close button of a panel: hides the panel that carries this component.
#include "platform/core/engine.h"

namespace brumbolt {

class exit : public bb::Behaviour {
  public:
    void exitt();
};

}  // namespace brumbolt
