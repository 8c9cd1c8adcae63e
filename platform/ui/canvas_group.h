#pragma once
// Settings shared by a whole subtree of UI: its transparency, whether its controls respond, and
// whether the pointer sees it at all. A dragged picture stops blocking rays so the drop reaches
// the slot beneath it.
#include "platform/core/engine.h"

namespace bb {

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;             // multiplies with the groups above; read within 0..1
    bool interactable = true;    // false: every control below shows and acts disabled
    bool blocksRaycasts = true;  // false: the subtree is invisible to the pointer
};

}  // namespace bb
