#include "platform/render/light.h"

#include "platform/core/registry.h"

namespace bb {

BB_ENUM(LightType, "LightType", {{"Directional", 0}, {"Point", 1}, {"Spot", 2}});

BB_REGISTER(Light, "Light") {
    type.Field("type", &Light::lightType);
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
    type.Field("range", &Light::range);
    type.Field("spotAngle", &Light::spotAngle);
}

}  // namespace bb
