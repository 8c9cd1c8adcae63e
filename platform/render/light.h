#pragma once
// A light of the scene. Its colour and intensity are what the day and night set-ups change.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace bb {

enum class LightType { Directional = 0, Point = 1, Spot = 2 };

class Light : public Behaviour {
  public:
    // "type" in scene files; the C++ name keeps clear of Component::type().
    LightType lightType = LightType::Directional;
    Color color;  // white
    float intensity = 1;
    float range = 10;      // point and spot lights
    float spotAngle = 30;  // spot lights, degrees

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
    // Lights enabled on active objects, in the order they were switched on.
    static const std::vector<Light*>& Live();
};

}  // namespace bb
