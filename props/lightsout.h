#pragma once
// A house with its power cut: while this object is active the sun and the ambient light are
// turned down to a glimmer, and they come back once `lightsback` is active (the fuse fitted)
// or the level is left.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "platform/render/material.h"

namespace brumbolt {

class lightsout : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> lightsback;
    float glimmer = 0.04f;  // share of the sun and of the ambient light left in the dark
    bb::MaterialRef night;  // the sky while the power is out; empty keeps the sky

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Restore(bool ambient);
    struct Dimmed {
        bb::Ref<bb::Light> light;
        float intensity;
    };
    std::vector<Dimmed> dimmed_;
    bb::Color ambient_;
    bb::MaterialRef sky_;
    bool dark_ = false;
};

}  // namespace brumbolt
