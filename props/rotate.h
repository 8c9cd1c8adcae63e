#pragma once
// Turns its object about its own up axis at a steady rate.
#include "platform/core/engine.h"

namespace brumbolt {

class rotate : public bb::Behaviour {
  public:
    int32_t speed = 0;

    void Update() override;
};

}  // namespace brumbolt
