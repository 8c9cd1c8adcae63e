#include "platform/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/shape_field_codec.h"

namespace bb {

void BoxCollider::AppendTriangles(shapes::TriangleMesh& out) const {
    shapes::TriangleMesh box = shapes::Box(glm::abs(size.get()) * 0.5f);
    for (auto& v : box.vertices) v = transform().TransformPoint(center.get() + v);
    out.Add(box);
}

Collider::Shape BoxCollider::BuildShape(const Vector3& scale, bool) const {
    // Flat boxes are fine (a trigger plane), but Bullet wants some thickness to work with.
    const Vector3 half = glm::max(glm::abs(size.get() * scale) * 0.5f, Vector3(1e-3f));
    auto box = std::make_unique<btBoxShape>(physics::ToBt(half));
    // Bullet keeps its margin inside the box; a small box would otherwise turn inside out.
    const float smallest = std::min({half.x, half.y, half.z});
    if (smallest < 0.2f) box->setMargin(smallest * 0.2f);
    return {std::move(box), nullptr};
}

Collider::ShapeKey BoxCollider::Key() const {
    return {center->x, center->y, center->z, size->x, size->y, size->z, 0, 0, 0, 0};
}

BB_REGISTER(BoxCollider, "BoxCollider") {
    type.Base<Collider>();
    type.Field("center", &BoxCollider::center);
    type.Field("size", &BoxCollider::size);
}

}  // namespace bb
