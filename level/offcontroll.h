#pragma once
// Takes the on-screen controls away once, when it starts; what shows them later stands.
#include "platform/core/engine.h"

namespace brumbolt {

class offcontroll : public bb::Behaviour {
  public:
    void Start() override;
};

}  // namespace brumbolt
