#pragma once
// One station of a level made of several mini-games in a row. A mini-game whose game-manager
// object is a station reports to it instead of ending the level: a win completes the station's
// objective by name and opens the next station, a loss fails the level. The last station's
// mini-game points at the level's own game manager, and its win ends the level.
#include <string>

#include "platform/core/engine.h"

namespace brumbolt {

class MiniGameStage : public bb::Behaviour {
  public:
    std::string taskName;          // the objective this station completes
    bb::Ref<bb::GameObject> next;  // the station shown when this one is won

    void Won();
    void Lost();

  private:
    bool done_ = false;
};

// What a mini-game calls on the object it was given as its game manager: that object's
// station when it is one, otherwise its GameManager.
void ReportSuccess(bb::GameObject& gm);
void ReportFail(bb::GameObject& gm);

}  // namespace brumbolt
