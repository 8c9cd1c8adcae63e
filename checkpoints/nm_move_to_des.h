#pragma once
// A walker that goes once to its goal over the navigation mesh, its animation following the
// way it moves.
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"

namespace brumbolt {

class NM_MoveToDes : public bb::Behaviour {
  public:
    bb::Ref<bb::Transform> goal;
    bb::Ref<bb::NavMeshAgent> agent;
    bb::Ref<bb::Animator> anim;

    void Start() override;
    void Update() override;
    // A walker held back reads as standing: the speed it last fed would otherwise keep its
    // animation walking on the spot.
    void OnDisable() override;
};

namespace checkpoints {
// The walkers' animations read the agent's velocity as "x" and "y".
void FeedWalk(bb::Animator& anim, const bb::NavMeshAgent& agent);
}  // namespace checkpoints

}  // namespace brumbolt
