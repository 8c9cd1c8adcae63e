#pragma once
// The push that frees a trapped person: the monster's pushing collider shoves the debris back,
// the person calms down, and the level is won a few seconds later.
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class LevelManager;

class saveamen : public bb::Behaviour {
  public:
    bb::Vector3 tr{0, 0, 0};  // pushed back by this, its z part longer with every push
    bb::Ref<bb::Animator> playeranim;
    bb::Ref<LevelManager> LM;
    bb::Ref<bb::Animator> dad;

    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;

  private:
    bb::Routine Rescued();
};

}  // namespace brumbolt
