#pragma once
// A wreck with a burst tyre: it sits tilted on the flat from the first frame.
#include "platform/core/engine.h"

namespace brumbolt {

class tyrebrust : public bb::Behaviour {
  public:
    bb::Ref<bb::Transform> car;

    void Start() override;
};

}  // namespace brumbolt
