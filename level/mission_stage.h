#pragma once
// One step of a mission told in several scenes whose components each end in a success of their
// own (the suspect scenes). While the step's object is active, a success reported to the game
// manager completes the step's objective instead of ending the level: the level manager moves
// to the next objective, `onDone` runs, the next step's object comes up and this one goes. The
// success of the last objective still ends the level as usual.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace brumbolt {

class MissionStage : public bb::Behaviour {
  public:
    std::string taskName;                  // the objective this step completes
    bb::Ref<bb::GameObject> next;          // the step that follows; none on the last
    bb::Event onDone;                      // what the scene does as the step ends
    static bb::Ref<MissionStage> current;  // the step under way, if any

    // Called by the game manager's success: true when a step took it.
    static bool TakeSuccess();

    void OnEnable() override;
    void OnDisable() override;

  private:
    long long begunIn_ = -1;  // the frame the step came up in
};

}  // namespace brumbolt
