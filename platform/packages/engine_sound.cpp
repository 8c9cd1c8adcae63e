/*
 * Chooses the engine loop from the vehicle's speed and touches the source only when the band
 * changes, so a steady speed does not restart the clip. `band` remembers what is playing from one
 * Update to the next.
 */
#include "platform/packages/engine_sound.h"

#include <cmath>

#include "platform/core/registry.h"

namespace bb {

namespace {
constexpr float kOverlap = 1;  // m/s either side of a border
}

int EngineSound::BandFor(float speed, int current) const {
    // Reversing sounds the same as driving forwards.
    const float s = std::abs(speed);
    const float up = current >= 0 ? kOverlap : 0;
    // Stay in the current band until the speed is clearly past its border.
    if (current == 2 && s > highSpeed - up) return 2;
    if (current == 1 && s > midSpeed - up && s < highSpeed + up) return 1;
    // With borders at 7 and 16, low lasts until 8 and mid holds from above 6 to below 17. From
    // silence the plain borders apply, so 7.5 gives mid.
    if (current == 0 && s < midSpeed + up) return 0;
    return s >= highSpeed ? 2 : s >= midSpeed ? 1 : 0;
}

void EngineSound::Update() {
    if (!source || !vehicle) return;
    if (!vehicle->engineRunning) {
        if (band >= 0) source->Stop();
        band = -1;
        return;
    }
    const int next = BandFor(vehicle->speed(), band);
    if (next == band) return;
    band = next;
    source->clip = next == 2 ? high : next == 1 ? mid : low;
    source->loop = true;
    source->Play();
}

void EngineSound::OnDisable() {
    if (source && band >= 0) source->Stop();
    // Forgetting the band makes the next Update after re-enabling start the loop again.
    band = -1;
}

BB_REGISTER(EngineSound, "EngineSound") {
    type.Field("vehicle", &EngineSound::vehicle);
    type.Field("source", &EngineSound::source);
    type.Field("low", &EngineSound::low);
    type.Field("mid", &EngineSound::mid);
    type.Field("high", &EngineSound::high);
    type.Field("midSpeed", &EngineSound::midSpeed);
    type.Field("highSpeed", &EngineSound::highSpeed);
    type.State("band", &EngineSound::band);
}

}  // namespace bb
