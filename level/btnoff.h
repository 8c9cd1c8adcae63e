#pragma once
// A button's handler that takes another object (a button, a tip) off the screen.
#include "platform/core/engine.h"

namespace brumbolt {

class btnoff : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> btn;

    void btnofff();
};

}  // namespace brumbolt
