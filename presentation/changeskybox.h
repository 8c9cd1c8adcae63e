#pragma once
// A level's own sky: when the scene starts, the scene's skybox becomes `secondskybox`. The sky
// belongs to the running scene, so the next level starts with the default one again.
#include "platform/core/engine.h"
#include "platform/render/material.h"

namespace brumbolt {

class changeskybox : public bb::Behaviour {
  public:
    bb::MaterialRef secondskybox;

    void Start() override;
};

}  // namespace brumbolt
