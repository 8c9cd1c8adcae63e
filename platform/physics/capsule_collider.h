#pragma once
#include "platform/physics/collider.h"

namespace bb {

// A capsule around `center` along one of the object's axes (`direction`: 0 = x, 1 = y,
// 2 = z); `height` is end to end, caps included, and never less than the diameter.
class CapsuleCollider : public Collider {
  public:
    ShapeField<Vector3> center = Vector3(0, 0, 0);
    ShapeField<float> radius = 0.5f;
    ShapeField<float> height = 2.0f;
    ShapeField<int> direction = 1;

    void AppendTriangles(shapes::TriangleMesh& out) const override;
    Shape BuildShape(const Vector3& scale, bool forDynamicBody) const override;
    Vector3 Centre() const override { return center; }
    ShapeKey Key() const override;
    // Radius and end-to-end height in world units for an object of that scale.
    void WorldSize(const Vector3& scale, float& r, float& h) const;
};

}  // namespace bb
