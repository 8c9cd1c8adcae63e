#pragma once
// A walker that goes from patrol point to patrol point over the navigation mesh, standing 4 s
// at each before it sets off again.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"

namespace brumbolt {

class NM_Patrol : public bb::Behaviour {
  public:
    std::vector<bb::Ref<bb::Transform>> points;
    int32_t destPoint = 0;
    bb::Ref<bb::NavMeshAgent> agent;
    bool MoveToStart = false;
    bool isRandom = false;
    bb::Ref<bb::Animator> anim;
    bool go = false;

    bb::Routine GotoNextPoint();

    void Start() override;
    void Update() override;
};

}  // namespace brumbolt
