#pragma once
// The look of the running scene that belongs to no object: its skybox and ambient light.
// Values set belong to the scene that was running when they were set; once another scene
// replaces it (a retry reloads the level, a new level starts) they read as the defaults again,
// so one level's sky never leaks into the next.
#include "platform/core/math.h"
#include "platform/render/material.h"

namespace bb {

class RenderSettings {
  public:
    // Empty: the window draws its default sky.
    static MaterialRef skybox();
    static void SetSkybox(MaterialRef material);

    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
    static constexpr Color kDefaultAmbient{0.212f, 0.227f, 0.259f, 1.0f};

    static void Reset();
};

}  // namespace bb
