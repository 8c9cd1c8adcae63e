#pragma once
// A teacher on patrol whose reach follows the difficulty mode chosen in the menu; a caught
// monster is put back at the respawn point and the failure screen offers to resume.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "story/teacher_walk.h"

namespace brumbolt {

class teachercaught11 : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> teacher;
    bb::Ref<bb::GameObject> mplayer;
    bb::Ref<bb::GameObject> fAILSOUND;
    bb::Ref<bb::GameObject> failcam;
    static bb::Ref<teachercaught11> instacce;
    std::vector<bb::Ref<bb::Transform>> points;
    int32_t destPoint = 0;
    bb::Ref<bb::NavMeshAgent> agent;
    bool MoveToStart = false;
    bool isRandom = false;
    bb::Ref<bb::Animator> anim;
    bool go = false;
    int32_t x = 0;
    bool a = false;
    int32_t level = 0;
    bb::Ref<bb::Transform> playerrespwanposition;
    bb::Ref<bb::GameObject> failpopup;

    // The catch distance for a stored difficulty mode.
    static int32_t CatchDistance(int mode);

    void Start() override;
    void Update() override;
    void onfailresume();

  private:
    story::Route route() { return {points, destPoint, MoveToStart, isRandom, go}; }
};

}  // namespace brumbolt
