#pragma once
// A door that opens for anything passing its volume and closes 3 s after something leaves.
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class MainDoor : public bb::Behaviour {
  public:
    bb::Ref<bb::Animator> MainDoorAnim;
    int32_t value = 0;

    bb::Routine Close();

    void Start() override;
    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;
};

}  // namespace brumbolt
