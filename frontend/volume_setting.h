#pragma once
// The menu's volume slider: it opens at the stored volume (full when none was ever set), and
// every move sets the sound's master volume and stores it under "volume", so the next run starts
// at the same level.
#include "platform/core/engine.h"
#include "platform/ui/slider.h"

namespace brumbolt {

class VolumeSetting : public bb::Behaviour {
  public:
    static constexpr const char* kKey = "volume";
    bb::Ref<bb::Slider> slider;

    // The stored volume, or full.
    static float Stored();
    // The stored volume applied to the sound, as the programs do when they start.
    static void Apply();

    void Start() override;
    void Changed();
};

}  // namespace brumbolt
