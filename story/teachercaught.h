#pragma once
// A teacher on patrol who chases a monster that turns its back on it and fails the level when
// it gets hold of one; the game stops 4 s after the catch.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "story/teacher_walk.h"

namespace brumbolt {

class teachercaught : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> teacher;
    bb::Ref<bb::GameObject> mplayer;
    bb::Ref<bb::GameObject> playe;
    bb::Ref<bb::GameObject> fAILSOUND;
    std::vector<bb::Ref<bb::Transform>> points;
    int32_t destPoint = 0;
    bb::Ref<bb::NavMeshAgent> agent;
    bool MoveToStart = false;
    bool isRandom = false;
    bb::Ref<bb::Animator> anim;
    bb::Ref<bb::GameObject> Sound1;
    bb::Ref<bb::GameObject> sound2;
    bool go = false;
    bool a = false;
    int32_t level = 0;
    int32_t x = 0;

    void Start() override;
    void Update() override;

  private:
    story::Route route() { return {points, destPoint, MoveToStart, isRandom, go}; }
    bb::Routine Freeze();
};

}  // namespace brumbolt
