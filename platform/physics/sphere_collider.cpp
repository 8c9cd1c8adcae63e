/*
 * Gives a sphere collider its Bullet shape, its triangles for navigation and the key of the values
 * that define it. Shape and triangles both take their radius from WorldRadius, so the two agree in
 * size at any scale.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/shape_field_codec.h"

namespace bb {

float SphereCollider::WorldRadius(const Vector3& scale) const {
    const Vector3 s = glm::abs(scale);
    // A sphere can't be stretched, so the largest axis decides: radius 0.5 at scale (1, -3, 2)
    // gives 1.5. Signs are dropped, and the lower limit keeps a zero radius or scale from making
    // an empty shape.
    return std::max(std::fabs(radius) * std::max({s.x, s.y, s.z}), 1e-3f);
}

void SphereCollider::AppendTriangles(shapes::TriangleMesh& out) const {
    const Transform& t = transform();
    shapes::TriangleMesh sphere = shapes::Sphere(WorldRadius(t.lossyScale()));
    const Vector3 middle = t.TransformPoint(center);
    const Quaternion q = t.rotation();
    // The vertices already have their world size, so they are only turned and moved; applying the
    // whole transform would scale them twice.
    for (auto& v : sphere.vertices) v = middle + q * v;
    out.Add(sphere);
}

Collider::Shape SphereCollider::BuildShape(const Vector3& scale, bool) const {
    return {std::make_unique<btSphereShape>(WorldRadius(scale)), nullptr};
}

Collider::ShapeKey SphereCollider::Key() const {
    return {center->x, center->y, center->z, radius, 0, 0, 0, 0, 0, 0};
}

BB_REGISTER(SphereCollider, "SphereCollider") {
    type.Base<Collider>();
    type.Field("center", &SphereCollider::center);
    type.Field("radius", &SphereCollider::radius);
}

}  // namespace bb
