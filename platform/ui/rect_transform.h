#pragma once
// The UI layout of one object: where it sits in its parent's rectangle. It sits beside the
// object's Transform, whose position and rotation the UI does not read: move UI with the calls
// below, not with Transform positions. The Transform's scale (x and y) does scale the
// rectangle about its pivot, as a pulsing highlight uses it.
#include "platform/core/engine.h"
#include "platform/ui/ui_tree.h"

namespace bb {

class RectTransform : public Component {
  public:
    // Canvas units, y up (see ui_tree.h).
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The rectangle this layout gives inside `parent` (screen pixels).
    ScreenRect Layout(const ScreenRect& parent) const;
    ScreenRect screenRect() const { return ui::RectOf(gameObject()); }

    // The pivot on screen, in pixels; setting it moves anchoredPosition, so a dragged picture
    // follows the finger (`rect->SetPosition(eventData.position)`).
    Vector2 position() const;
    void SetPosition(Vector2 screen);
    // The pivot's offset from the parent's pivot, canvas units, y up: (0, 0) centres a picture
    // on a slot whose pivot is its centre.
    Vector2 localPosition() const;
    void SetLocalPosition(Vector2 local);
};

}  // namespace bb
