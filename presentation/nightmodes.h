#pragma once
// The night look of a level: self-lit surroundings that stay readable in the dark, see-through
// trees and the moonlight colour on the main light, set once when the scene starts.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "platform/render/material.h"

namespace brumbolt {

class nightmodes : public bb::Behaviour {
  public:
    std::vector<bb::MaterialRef> env;  // the first four take the night shader
    bb::MaterialRef trees;
    const bb::Shader* shader2 = nullptr;  // set at start: "Self-Illumin/Bumped Diffuse"
    const bb::Shader* shader3 = nullptr;  // set at start: "Unlit/Transparent"
    bb::Ref<bb::Light> lt;
    bb::Color lightcolor;

    void Start() override;
};

}  // namespace brumbolt
