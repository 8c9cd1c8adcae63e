#include "props/lightsout.h"

#include "platform/core/registry.h"
#include "platform/render/render_settings.h"

using namespace bb;

namespace brumbolt {

void lightsout::OnEnable() {
    if (dark_ || (lightsback && lightsback->activeInHierarchy())) return;
    dimmed_.clear();
    for (Light* l : Light::Live())
        if (l->lightType == LightType::Directional) {
            dimmed_.push_back({l, l->intensity});
            l->intensity *= glimmer;
        }
    ambient_ = RenderSettings::ambientLight();
    RenderSettings::SetAmbientLight(
        Color{ambient_.r * glimmer, ambient_.g * glimmer, ambient_.b * glimmer, ambient_.a});
    sky_ = RenderSettings::skybox();
    if (night) RenderSettings::SetSkybox(night);
    dark_ = true;
}

void lightsout::Update() {
    if (dark_ && lightsback && lightsback->activeInHierarchy()) Restore(true);
}

// The ambient light and the sky belong to the running scene and start over with the next one:
// leaving the level needs only the lights put back.
void lightsout::OnDisable() {
    Restore(false);
}

void lightsout::Restore(bool ambient) {
    if (!dark_) return;
    for (auto& d : dimmed_)
        if (d.light) d.light->intensity = d.intensity;
    dimmed_.clear();
    if (ambient) {
        RenderSettings::SetAmbientLight(ambient_);
        RenderSettings::SetSkybox(sky_);
    }
    dark_ = false;
}

BB_REGISTER(lightsout, "lightsout") {
    type.Field("lightsback", &lightsout::lightsback);
    type.Field("glimmer", &lightsout::glimmer);
    type.Field("night", &lightsout::night);
}

}  // namespace brumbolt
