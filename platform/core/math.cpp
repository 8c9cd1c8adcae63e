#include "platform/core/math.h"

#include <cmath>

namespace bb::math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion Euler(float x, float y, float z) {
    // Applied z, then x, then y: the rightmost factor acts first.
    return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

Quaternion Euler(const Vector3& d) {
    return Euler(d.x, d.y, d.z);
}

Vector3 EulerAngles(const Quaternion& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    float sx = -at(1, 2);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: y and z turn about the same axis, so put it all in y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    auto wrap = [](float rad) {
        float d = glm::degrees(rad);
        d = std::fmod(d, 360.f);
        if (d < 0) d += 360.f;
        if (d >= 359.9995f) d = 0;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
    Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: any right vector will do; pick one that is stable.
        r = glm::cross(std::fabs(f.y) > 0.5f ? kForward : kUp, f);
        if (f.y > 0.5f) r = -r;
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

bool Approximately(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}

bool Approximately(const Vector3& a, const Vector3& b, float eps) {
    return Approximately(a.x, b.x, eps) && Approximately(a.y, b.y, eps) &&
           Approximately(a.z, b.z, eps);
}

}  // namespace bb::math
