#pragma once
// A button: a click calls its onClick list, the calls bound in the scene file first, then the
// listeners game code added, in the order they were added. A click does nothing while the
// button cannot be used: not interactable, under a canvas group that is not, inactive, switched
// off, or on a hidden canvas.
//
// Every press that reaches onClick is heard once: a handler that plays a sound of its own (the
// level's click, a popup's sound) speaks for the press; otherwise the interface's tap plays.
// A control whose sound comes a moment later (an attack's swing) turns `tap` off, so the press
// is not heard twice.
#include "platform/audio/audio_clip.h"
#include "platform/core/event.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"

namespace bb {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event onClick;
    // The tap a press makes when its handlers made none; empty (the default) is silent. The
    // programs set it once at start from the game's assets.
    static AudioClip tapSound;
    bool tap = true;

    void OnPointerClick() override;
    // Whether a click now would reach onClick.
    bool CanBeClicked() const;
    // The picture the state colours tint, as game code dims and lights buttons through it.
    Ref<Image> image() const;
};

}  // namespace bb
