#pragma once
// Removes its object a set time after the scene starts.
#include "platform/core/engine.h"

namespace brumbolt {

class Lookat : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> head;
    int32_t destroytime = 0;

    void Start() override;
    void dest();
};

}  // namespace brumbolt
