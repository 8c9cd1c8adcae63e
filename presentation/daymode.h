#pragma once
// The day look of a level: unlit textured surroundings, see-through trees and the sun's day
// colour, set once when the scene starts.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "platform/render/material.h"

namespace brumbolt {

class daymode : public bb::Behaviour {
  public:
    std::vector<bb::MaterialRef> env;  // the first four take the day shader
    bb::MaterialRef trees;
    const bb::Shader* shader2 = nullptr;  // set at start: "Unlit/Texture"
    const bb::Shader* shader3 = nullptr;  // set at start: "Unlit/Transparent"
    bb::Ref<bb::Light> lt;
    bb::Color lightcolor;
    bb::Color whitecolor;  // kept for the editor; nothing reads it

    void Start() override;
};

}  // namespace brumbolt
