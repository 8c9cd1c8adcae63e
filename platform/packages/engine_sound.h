#pragma once
// The car's engine note. The mixer has no pitch control, so the note is three loops recorded at
// rising pitch, and the source plays the one for the car's speed band: the engine climbs as the
// car speeds up and drops back as it slows. Bands overlap a little so a speed on a border does
// not flick between two notes. Silent while the engine is off.
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/packages/vehicle_controller.h"

namespace bb {

class EngineSound : public Behaviour {
  public:
    Ref<VehicleController> vehicle;
    Ref<AudioSource> source;
    AudioClip low, mid, high;
    float midSpeed = 7;  // m/s where the middle note takes over
    float highSpeed = 16;

    int band = -1;  // the note playing: 0 low, 1 mid, 2 high; -1 none

    // The band for `speed`, given the one playing now.
    int BandFor(float speed, int current) const;
    void Update() override;
    void OnDisable() override;
};

}  // namespace bb
