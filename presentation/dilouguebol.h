#pragma once
// The HUD's dialogue skip button: a tap asks the checkpoint that is running the dialogue to end
// the line on screen at once. The dialogue itself reads and clears the request.
#include "platform/core/engine.h"

namespace brumbolt {

class dilouguebol : public bb::Behaviour {
  public:
    void skipdilouge();
};

}  // namespace brumbolt
