#pragma once
// A star on the success popup filling in: shown, it waits its turn (`delay`), then grows from
// nothing to full size with a little overshoot and a chime, so earned stars land one by one.
// It runs on real time, as a popup may be up while the game stands still.
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace brumbolt {

class StarPop : public bb::Behaviour {
  public:
    float delay = 0;
    float seconds = 0.35f;
    bb::Ref<bb::AudioSource> chime;

    // The size for `elapsed` real seconds since it was shown, 0 to 1 (a little above on the way).
    float ScaleAt(double elapsed) const;

    void OnEnable() override;
    void Update() override;

  private:
    void Size(float s);
    double elapsed_ = 0;
    bool chimed_ = false;
    bool sized_ = false;
    bb::Vector2 full_{0, 0};  // its size as laid out
};

}  // namespace brumbolt
