#pragma once
// The steering popup of a driving level: its button stops the game and opens three choices,
// on-screen buttons, tilting, or an on-screen wheel. Each choice sets both steering flags of the
// vehicle package's shared settings, so the last one chosen is the whole mode, then closes the
// popup and lets the game run again.
#include "platform/core/engine.h"

namespace brumbolt {

class switchcontrols : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> btn;
    bb::Ref<bb::GameObject> controlpopup;
    bb::Ref<bb::GameObject> car;

    void controls();
    void ChangeControl1();
    void ChangeControl2();
    void ChangeControl3();

  private:
    void Choose(bool tilt, bool wheel);
};

}  // namespace brumbolt
