#pragma once
// The monster's steps: a thud from the source beside it for every stride it covers on foot.
// Distance, not time, sets the beat, so a run sounds quicker than a walk and standing is silent.
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace brumbolt {

class Footsteps : public bb::Behaviour {
  public:
    bb::Ref<bb::AudioSource> source;
    bb::AudioClip step;
    float stride = 1.6f;  // metres between steps

    void OnEnable() override;
    void Update() override;

  private:
    bb::Vector3 last_{0, 0, 0};
    float walked_ = 0;
};

}  // namespace brumbolt
