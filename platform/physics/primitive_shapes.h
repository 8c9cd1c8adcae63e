#pragma once
// Triangles of collider shapes at any size, for building navigation meshes from colliders.
// (The built-in meshes themselves come from platform/mesh/primitive_mesh.h.) Plain data: no
// engine, any thread.
//
// Every triangle is wound so that cross(b - a, c - a) points out of the solid, which is what
// the navigation builder takes as the walkable side.
#include <vector>

#include "platform/core/math.h"

namespace bb::shapes {

struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle

    void Add(const TriangleMesh& other);
};

TriangleMesh Box(const Vector3& halfExtents);
TriangleMesh Sphere(float radius, int rings = 8, int segments = 12);
// axis: 0 = x, 1 = y, 2 = z; height is end to end, caps included.
TriangleMesh Capsule(float radius, float height, int axis = 1, int segments = 12);

}  // namespace bb::shapes
