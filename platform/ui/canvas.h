#pragma once
// A surface of UI. Switching it off (`enabled`) hides it and everything under it, and the
// pointer goes through it. A top-level canvas covers the screen; one inside another is laid out
// like any element and is drawn with its parent's canvas unless it sorts on its own.
#include <vector>

#include "platform/core/engine.h"

namespace bb {

class Canvas : public Behaviour {
  public:
    int sortingOrder = 0;          // higher is drawn on top and hit first
    bool overrideSorting = false;  // a canvas inside another: its own sortingOrder counts

    void OnEnable() override;
    void OnDisable() override;

    // No canvas above it: it covers the screen and starts its own layer.
    bool isRootCanvas() const;
    // The canvases that are switched on, on active objects, in no particular order.
    static std::vector<Canvas*> Live();
};

}  // namespace bb
