#pragma once
// Poses a part of the monster (its arms) with an animation controller of its own, following
// the state the monster's controller enters on one layer: the monster's controller stays free
// of poses, which would fight its character controller for the body. States the part does not
// have leave it in its rest state.
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace brumbolt {

class PoseMirror : public bb::Behaviour {
  public:
    bb::Ref<bb::Animator> source;  // the monster's controller
    std::string layer = "Actions";
    std::string rest = "Rest";  // this part's state while the source plays none of its own

    // A pose of this part's own, for a move the monster's controller has no state for.
    void PlayPose(const std::string& state);
    void Update() override;

  private:
    std::string followed_;
};

}  // namespace brumbolt
