/*
 * Turns the capsule's fields and an object's scale into a triangle surface or a Bullet shape. Both
 * paths take their sizes from WorldSize, so the two agree. The triangles come out with centre and
 * rotation applied, while the Bullet shape carries neither.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/shape_field_codec.h"

namespace bb {

// Signs are dropped, so mirrored scales work. With radius 0.5, height 2, direction 1 and scale (4,
// 1, 1), r is 2 and h is raised from 2 to 4, a plain sphere.
void CapsuleCollider::WorldSize(const Vector3& scale, float& r, float& h) const {
    const Vector3 s = glm::abs(scale);
    const int axis = std::clamp(direction.get(), 0, 2);
    const float across = axis == 0   ? std::max(s.y, s.z)
                         : axis == 1 ? std::max(s.x, s.z)
                                     : std::max(s.x, s.y);
    r = std::max(std::fabs(radius) * across, 1e-3f);
    // Needs the final r: h never below 2 * r keeps the straight part in BuildShape from going
    // negative.
    h = std::max(std::fabs(height) * s[axis], 2 * r);
}

void CapsuleCollider::AppendTriangles(shapes::TriangleMesh& out) const {
    const Transform& t = transform();
    float r, h;
    WorldSize(t.lossyScale(), r, h);
    shapes::TriangleMesh capsule = shapes::Capsule(r, h, std::clamp(direction.get(), 0, 2));
    const Vector3 middle = t.TransformPoint(center);
    const Quaternion q = t.rotation();
    // The vertices already have world size, so they are only rotated and shifted; scaling them
    // here would count the scale twice.
    for (auto& v : capsule.vertices) v = middle + q * v;
    out.Add(capsule);
}

Collider::Shape CapsuleCollider::BuildShape(const Vector3& scale, bool) const {
    float r, h;
    WorldSize(scale, r, h);
    const float between = h - 2 * r;  // Bullet measures the straight part only
    std::unique_ptr<btCollisionShape> shape;
    switch (std::clamp(direction.get(), 0, 2)) {
        case 0:
            shape = std::make_unique<btCapsuleShapeX>(r, between);
            break;
        case 2:
            shape = std::make_unique<btCapsuleShapeZ>(r, between);
            break;
        default:
            shape = std::make_unique<btCapsuleShape>(r, between);
            break;
    }
    if (direction < 0 || direction > 2)
        Debug::Log("CapsuleCollider on '" + gameObject().path() + "': direction " +
                   std::to_string(direction.get()) + " is not 0 (x), 1 (y) or 2 (z); using " +
                   std::to_string(std::clamp(direction.get(), 0, 2)));
    return {std::move(shape), nullptr};
}

// Holds the unclamped direction, so going from 2 to 5 changes the key though the shape stays the
// same.
Collider::ShapeKey CapsuleCollider::Key() const {
    return {center->x, center->y, center->z, radius, height, static_cast<float>(direction.get()),
            0,         0,         0,         0};
}

BB_REGISTER(CapsuleCollider, "CapsuleCollider") {
    type.Base<Collider>();
    type.Field("center", &CapsuleCollider::center);
    type.Field("radius", &CapsuleCollider::radius);
    type.Field("height", &CapsuleCollider::height);
    type.Field("direction", &CapsuleCollider::direction);
}

}  // namespace bb
