#pragma once
// A small mover that drifts in the plane to one spot drawn when it starts, and rests there.
#include <vector>

#include "platform/core/engine.h"

namespace brumbolt {

class patrol : public bb::Behaviour {
  public:
    float speed = 0;
    std::vector<bb::Ref<bb::Transform>> movespots;
    int32_t randomspot = 0;

    void Start() override;
    void Update() override;
};

}  // namespace brumbolt
