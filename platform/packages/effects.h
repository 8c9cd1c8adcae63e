#pragma once
// One-off effect copies (hit flashes, dust, sparks) are the scene's clutter once they have
// played: whoever makes one hands it here and it goes when its longest particle run is over.
#include "platform/core/engine.h"

namespace bb {

// The seconds the copy's particle systems run for; `fallback` when it has none.
double EffectLength(const GameObject& copy, double fallback);
// Removes the copy once its effect has played (or after `fallback` seconds of game time).
void DestroyWhenPlayed(GameObject& copy, double fallback = 2);

}  // namespace bb
