/*
 * Builds collision geometry from a primitive mesh: a convex hull when asked for or when the body
 * is dynamic, otherwise a triangle mesh with a bounding volume tree. Scale is multiplied into the
 * vertices of either shape.
 */
#include "platform/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/core/registry.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/shape_field_codec.h"

namespace bb {
namespace {

// The triangles and Bullet's view of them live together as long as the shape does.
struct MeshData {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    // Holds raw pointers into the two vectors above, which must not grow or be freed while a shape
    // uses it.
    btTriangleIndexVertexArray array;
};

// Positions are a flat list of three floats per vertex, so vertex 2 is read from entries 6, 7 and
// 8.
Vector3 Point(const PrimitiveMeshData& m, size_t i) {
    return {m.positions[i * 3], m.positions[i * 3 + 1], m.positions[i * 3 + 2]};
}

}  // namespace

void MeshCollider::AppendTriangles(shapes::TriangleMesh& out) const {
    const PrimitiveMeshData& m = meshData();
    // Taken before any vertex is added: if out already holds 8 vertices, this mesh's index 0
    // becomes 8.
    const int base = static_cast<int>(out.vertices.size());
    for (size_t i = 0; i < m.vertexCount(); ++i)
        out.vertices.push_back(transform().TransformPoint(Point(m, i)));
    for (uint32_t i : m.indices) out.indices.push_back(base + static_cast<int>(i));
}

Collider::Shape MeshCollider::BuildShape(const Vector3& scale, bool forDynamicBody) const {
    const PrimitiveMeshData& m = meshData();
    if (convex || forDynamicBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (size_t i = 0; i < m.vertexCount(); ++i)
            hull->addPoint(physics::ToBt(Point(m, i) * scale), false);
        // Adding points with false put off the bounding box, so it has to be worked out once here.
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return {std::move(hull), nullptr};
    }
    auto data = std::make_shared<MeshData>();
    for (size_t i = 0; i < m.vertexCount(); ++i)
        data->vertices.push_back(physics::ToBt(Point(m, i) * scale));
    data->indices.assign(m.indices.begin(), m.indices.end());
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
    // The pointers are taken only after both vectors are filled, since growing them could move
    // their storage.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(data->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    // btVector3 is padded to four floats, so the stride is its full size, not three floats.
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    data->array.addIndexedMesh(part, PHY_INTEGER);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(&data->array, true);
    // Handing data back with the shape keeps the arrays alive, as Bullet does not copy them.
    return {std::move(shape), data};
}

Collider::ShapeKey MeshCollider::Key() const {
    // Scale and forDynamicBody also shape the result but are not part of this key.
    return {static_cast<float>(mesh.get()), convex ? 1.0f : 0.0f, 0, 0, 0, 0, 0, 0, 0, 0};
}

static_assert(static_cast<int>(ColliderMesh::Plane) == static_cast<int>(PrimitiveType::Plane) &&
              static_cast<int>(ColliderMesh::Cylinder) ==
                  static_cast<int>(PrimitiveType::Cylinder));

// The same names a MeshRenderer's mesh takes.
BB_ENUM(ColliderMesh, "ColliderMesh",
        {{"cube", 0}, {"sphere", 1}, {"capsule", 2}, {"cylinder", 3}, {"plane", 4}});

BB_REGISTER(MeshCollider, "MeshCollider") {
    type.Base<Collider>();
    type.Field("mesh", &MeshCollider::mesh);
    type.Field("convex", &MeshCollider::convex);
}

}  // namespace bb
