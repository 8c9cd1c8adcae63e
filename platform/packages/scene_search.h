#pragma once
// The first component of a kind anywhere in the running scene, switched-off objects included:
// the vehicle parts look up the scene's one chase camera and dashboard this way, and those are
// kept hidden until a driver sits in.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace bb {

template <class T>
Ref<T> FindInScene() {
    Engine* engine = Engine::Current();
    if (!engine) return {};
    for (auto& root : engine->scene().roots())
        if (auto found = root->GetComponentInChildren<T>(true)) return found;
    return {};
}

}  // namespace bb
