#pragma once
// Vector maths for the game: y up, forward +z, left-handed, Euler angles in degrees applied z,
// then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bb {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace math {
constexpr Vector3 kUp{0, 1, 0};
constexpr Vector3 kForward{0, 0, 1};
constexpr Vector3 kRight{1, 0, 0};

Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// Angles in [0, 360), the way an inspector shows them.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
bool Approximately(float a, float b, float eps = 1e-4f);
bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-4f);
}  // namespace math

}  // namespace bb
