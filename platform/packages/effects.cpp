/*
 * Times an effect copy by its longest particle system and schedules its removal.
 */
#include "platform/packages/effects.h"

#include <algorithm>

#include "platform/render/particle_system.h"

namespace bb {

double EffectLength(const GameObject& copy, double fallback) {
    // Below zero means none was found, so a duration of 0 is not replaced by the fallback.
    double longest = -1;
    for (auto& p : copy.GetComponentsInChildren<ParticleSystem>(true))
        longest = std::max(longest, static_cast<double>(p->duration));
    return longest < 0 ? fallback : longest;
}

void DestroyWhenPlayed(GameObject& copy, double fallback) {
    Destroy(copy, EffectLength(copy, fallback));
}

}  // namespace bb
