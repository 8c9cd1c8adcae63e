#pragma once
// A lift that carries its platform at a steady 2 units a second to one fixed stop.
#include "platform/core/engine.h"

namespace brumbolt {

class elevator : public bb::Behaviour {
  public:
    bb::Ref<bb::Transform> uppos;
    bb::Ref<bb::Transform> downpos;

    void Start() override;
    void Update() override;
};

}  // namespace brumbolt
