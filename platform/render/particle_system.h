#pragma once
// A particle effect, as a model: it knows whether it is playing and for how long, which is what
// the game asks of its effect templates (copy one, read its duration, remove the copy after
// it). The window draws the particles from these values.
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace bb {

class ParticleSystem : public Component {
  public:
    float duration = 5;  // seconds of game time one run lasts
    bool loop = true;
    bool playOnAwake = true;
    Color color;  // the colour particles start with

    // Set by the system as it runs; read them, do not set them.
    bool isPlaying = false;
    double time = 0;  // seconds into the current run

    void Play();  // from the start, also when already playing
    void Stop();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Refresh();
    double startedAt_ = 0;
};

}  // namespace bb
