#pragma once
#include "platform/physics/collider.h"

namespace bb {

// A sphere around `center`; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
  public:
    ShapeField<Vector3> center = Vector3(0, 0, 0);
    ShapeField<float> radius = 0.5f;

    void AppendTriangles(shapes::TriangleMesh& out) const override;
    Shape BuildShape(const Vector3& scale, bool forDynamicBody) const override;
    Vector3 Centre() const override { return center; }
    ShapeKey Key() const override;
    // The radius in world units for an object of that scale.
    float WorldRadius(const Vector3& scale) const;
};

}  // namespace bb
