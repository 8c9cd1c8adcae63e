#pragma once
#include "platform/physics/collider.h"

namespace bb {

// A box of `size` around `center`, both in the object's own axes and scaled with it.
class BoxCollider : public Collider {
  public:
    ShapeField<Vector3> center = Vector3(0, 0, 0);
    ShapeField<Vector3> size = Vector3(1, 1, 1);

    void AppendTriangles(shapes::TriangleMesh& out) const override;
    Shape BuildShape(const Vector3& scale, bool forDynamicBody) const override;
    Vector3 Centre() const override { return center; }
    ShapeKey Key() const override;
};

}  // namespace bb
