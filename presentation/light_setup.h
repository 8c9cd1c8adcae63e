#pragma once
// What the day and the night set-ups share: when the scene starts, the trees go see-through, the
// first four environment materials take the set-up's shader, and the main light its colour. The
// materials are the shared ones, so everything drawn with them changes with them.
#include <algorithm>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/light.h"
#include "platform/render/material.h"

namespace brumbolt {

inline void ApplyLightSetup(std::vector<bb::MaterialRef>& env, bb::MaterialRef& trees,
                            const bb::Shader* envShader, const bb::Shader* treeShader,
                            bb::Ref<bb::Light>& lt, const bb::Color& lightcolor) {
    // An empty reference ends the set-up where it stands (the engine names it): a list shorter
    // than four is not one, and the steps after it still run.
    trees->shader = treeShader;
    const size_t n = std::min<size_t>(env.size(), 4);
    for (size_t i = 0; i < n; ++i) env[i]->shader = envShader;
    lt->color = lightcolor;
}

}  // namespace brumbolt
