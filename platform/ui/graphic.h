#pragma once
// What Image and Text share: a colour, whether the pointer can hit it, and the tint a control
// (Button, Slider, Dropdown) lays over it to show its state.
#include "platform/core/engine.h"
#include "platform/ui/ui_tree.h"

namespace bb {

class Graphic : public Behaviour {
  public:
    Color color;
    bool raycastTarget = true;
    Color tint;  // set by the control that drives this graphic; white otherwise

    // The colour to draw with: colour times tint. Canvas-group alpha comes on top (UiElement).
    Color drawColor() const { return ui::Tinted(color, tint); }
    ScreenRect screenRect() const { return ui::RectOf(gameObject()); }
};

}  // namespace bb
