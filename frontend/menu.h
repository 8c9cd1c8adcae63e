#pragma once
// The main menu: play, rate, and leaving the game through a confirmation popup.
#include "platform/core/engine.h"

namespace brumbolt {

class menu : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> exitpopup;  // inactive in the scene

    void Start() override;
    void play();
    void rateus();
    void exit();
    void exityes();
    void exitno();

  private:
    bb::Routine closeexit();
};

}  // namespace brumbolt
