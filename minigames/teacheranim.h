#pragma once
// The teacher starts the lesson five seconds into the scene.
#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace brumbolt {

class teacheranim : public bb::Behaviour {
  public:
    bb::Ref<bb::Animator> anim;

    void Start() override;

  private:
    bb::Routine Lesson();
};

}  // namespace brumbolt
