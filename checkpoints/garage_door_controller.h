#pragma once
// Opens the garage for the monster on foot, or for the vehicle while the player drives it; a
// parked vehicle or the monster at the wheel leave it as it is.
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class LevelManager;

class GarageDoorController : public bb::Behaviour {
  public:
    bb::Ref<bb::Transform> GarageDoor;
    bb::Ref<bb::Animator> anim;
    bb::Ref<LevelManager> LM;

    void Start() override;
    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerStay(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;

  private:
    bool Right(bb::Collider& other);
};

}  // namespace brumbolt
