#pragma once
// The guidance arrow: it keeps facing the armed checkpoint, which is the one tagged "CP".
#include "platform/core/engine.h"

namespace brumbolt {

class ArrowPointer : public bb::Behaviour {
  public:
    void Update() override;
};

}  // namespace brumbolt
