#pragma once
// Shows and hides the HUD's sit-in button; both operations are bound to buttons in the scene.
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace brumbolt {

class ControlsShift : public bb::Behaviour {
  public:
    bb::Ref<bb::Button> SitIn;
    bb::Ref<bb::Canvas> PlayerControls;   // authored with it; nothing reads it
    bb::Ref<bb::Canvas> VehicleControls;  // authored with it; nothing reads it

    void ShowButton();
    void HideButton();
};

}  // namespace brumbolt
