#pragma once
// Keeps the on-screen controls away for as long as it is active: hidden when it starts and
// again every frame, so whatever shows them in between is undone by the next frame.
#include "platform/core/engine.h"

namespace brumbolt {

class controloff : public bb::Behaviour {
  public:
    void Start() override;
    void Update() override;
};

}  // namespace brumbolt
