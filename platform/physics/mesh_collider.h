#pragma once
#include "platform/mesh/primitive_mesh.h"
#include "platform/physics/collider.h"

namespace bb {

// The mesh names of a mesh collider: those of the built-in meshes, in their order.
enum class ColliderMesh : int { Cube = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4 };

// The surface of a built-in primitive mesh (cube, sphere, capsule, cylinder, plane), exactly
// as it is drawn, scaled with the object. A non-convex mesh is hollow and may only be static
// geometry; on a moving body, or with `convex`, the hull of its points is used.
class MeshCollider : public Collider {
  public:
    ShapeField<ColliderMesh> mesh = ColliderMesh::Cube;
    ShapeField<bool> convex = false;

    void AppendTriangles(shapes::TriangleMesh& out) const override;
    bool Solid() const override { return mesh != ColliderMesh::Plane; }
    Shape BuildShape(const Vector3& scale, bool forDynamicBody) const override;
    ShapeKey Key() const override;
    const PrimitiveMeshData& meshData() const {
        return PrimitiveMesh(static_cast<PrimitiveType>(mesh.get()));
    }
};

}  // namespace bb
