#pragma once
// Removes its own object shortly after the scene starts (scaffolding a destruction scene only
// needs for its first moments).
#include "platform/core/engine.h"

namespace brumbolt {

class destroyy : public bb::Behaviour {
  public:
    static constexpr double kDelay = 1.8;

    void Start() override;

  private:
    bb::Routine Remove();
};

}  // namespace brumbolt
