/*
 * Tracks the enabled lights in a list kept by OnEnable and OnDisable, and registers the light's
 * fields and kinds for scene files.
 */
#include "platform/render/light.h"

#include <algorithm>

#include "platform/core/registry.h"

namespace bb {
namespace {
std::vector<Light*> g_live;
}  // namespace

Light::~Light() {
    OnDisable();
}

void Light::OnEnable() {
    // Enabling twice must not list a light twice; one switched off and on again moves to the end.
    if (std::find(g_live.begin(), g_live.end(), this) == g_live.end()) g_live.push_back(this);
}

void Light::OnDisable() {
    g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
}

const std::vector<Light*>& Light::Live() {
    return g_live;
}

BB_ENUM(LightType, "LightType", {{"Directional", 0}, {"Point", 1}, {"Spot", 2}});

BB_REGISTER(Light, "Light") {
    type.Field("type", &Light::lightType);
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
    type.Field("range", &Light::range);
    type.Field("spotAngle", &Light::spotAngle);
}

}  // namespace bb
