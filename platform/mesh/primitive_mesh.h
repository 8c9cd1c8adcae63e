#pragma once
// The five built-in meshes, in the unit sizes designers know: cube of side 1, sphere of diameter
// 1, capsule and cylinder of height 2 and radius 0.5 (standing on y), and a 10 x 10 plane in x-z
// facing +y, all centred on the origin.
//
// A module of its own, free of engine types on purpose: physics builds its mesh colliders from
// the same triangles as render draws, and the window uploads the flat arrays as they are.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface, the
// side its vertex normals face. In our left-handed space that is a clockwise triangle seen from
// outside.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bb {

enum class PrimitiveType { Cube = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4 };

struct PrimitiveMeshData {
    std::vector<float> positions;   // x, y, z per vertex
    std::vector<float> normals;     // x, y, z per vertex, unit length
    std::vector<float> uvs;         // u, v per vertex, within 0..1
    std::vector<uint32_t> indices;  // three per triangle

    size_t vertexCount() const { return positions.size() / 3; }
    size_t triangleCount() const { return indices.size() / 3; }
};

// A fresh copy, for callers that want to change it.
PrimitiveMeshData MakePrimitiveMesh(PrimitiveType type);

// Built once per kind and shared; safe to call from any thread.
const PrimitiveMeshData& PrimitiveMesh(PrimitiveType type);

}  // namespace bb
