#include "platform/mesh/primitive_mesh.h"

#include <array>
#include <cmath>
#include <utility>

namespace bb {

namespace {

struct V3 {
    float x, y, z;
};
V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

uint32_t Add(PrimitiveMeshData& m, V3 p, V3 n, float u, float v) {
    m.positions.insert(m.positions.end(), {p.x, p.y, p.z});
    m.normals.insert(m.normals.end(), {n.x, n.y, n.z});
    m.uvs.insert(m.uvs.end(), {u, v});
    return static_cast<uint32_t>(m.vertexCount() - 1);
}
void Tri(PrimitiveMeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

constexpr float kPi = 3.14159265358979323846f;
// Enough facets that the drawn silhouettes read as round and the collider volumes stay within
// a couple of percent of the true ones.
constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 16;     // pole to pole

PrimitiveMeshData Cube() {
    PrimitiveMeshData m;
    // Each face gets its own four corners so its normal and uvs stay flat.
    const V3 faces[6][2] = {
        // outward normal, the face's "up" on the texture
        {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}},
    };
    for (auto& f : faces) {
        const V3 n = f[0], v = f[1], u = Cross(v, n);  // cross(u, v) = n
        uint32_t first = 0;
        for (int k = 0; k < 4; ++k) {
            const float s = (k == 1 || k == 2) ? 1.0f : 0.0f, t = k >= 2 ? 1.0f : 0.0f;
            const V3 p{0.5f * n.x + (s - 0.5f) * u.x + (t - 0.5f) * v.x,
                       0.5f * n.y + (s - 0.5f) * u.y + (t - 0.5f) * v.y,
                       0.5f * n.z + (s - 0.5f) * u.z + (t - 0.5f) * v.z};
            const uint32_t i = Add(m, p, n, s, t);
            if (k == 0) first = i;
        }
        Tri(m, first, first + 1, first + 2);
        Tri(m, first, first + 2, first + 3);
    }
    return m;
}

// Rings of a round body from the top pole down. Each ring is (polar angle from +y, height offset
// of its centre); the sphere has one centre, the capsule two, with the equator repeated once
// per hemisphere so the straight middle falls between them.
PrimitiveMeshData Round(const std::vector<std::pair<float, float>>& rings, float radius,
                        float halfHeight) {
    PrimitiveMeshData m;
    const int row = kSegments + 1;  // the seam repeats so the texture wraps cleanly
    for (auto& [theta, offset] : rings)
        for (int j = 0; j <= kSegments; ++j) {
            const float phi = 2 * kPi * static_cast<float>(j) / kSegments;
            const V3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                       std::sin(theta) * std::sin(phi)};
            const V3 p{radius * n.x, radius * n.y + offset, radius * n.z};
            Add(m, p, n, static_cast<float>(j) / kSegments, 0.5f + p.y / (2 * halfHeight));
        }
    const int last = static_cast<int>(rings.size()) - 1;
    for (int i = 0; i < last; ++i)
        for (int j = 0; j < kSegments; ++j) {
            const uint32_t a = static_cast<uint32_t>(i * row + j), b = a + 1, c = a + row,
                           d = c + 1;
            // The pole rows would give triangles of no area; leave them out.
            if (i != 0) Tri(m, a, b, c);
            if (i != last - 1) Tri(m, b, d, c);
        }
    return m;
}

PrimitiveMeshData Sphere() {
    std::vector<std::pair<float, float>> rings;
    for (int i = 0; i <= kRings; ++i) rings.push_back({kPi * static_cast<float>(i) / kRings, 0.0f});
    return Round(rings, 0.5f, 0.5f);
}

PrimitiveMeshData Capsule() {
    std::vector<std::pair<float, float>> rings;
    for (int i = 0; i <= kRings / 2; ++i)
        rings.push_back({kPi * static_cast<float>(i) / kRings, 0.5f});
    for (int i = kRings / 2; i <= kRings; ++i)
        rings.push_back({kPi * static_cast<float>(i) / kRings, -0.5f});
    return Round(rings, 0.5f, 1.0f);
}

PrimitiveMeshData Cylinder() {
    PrimitiveMeshData m;
    const float r = 0.5f, h = 1.0f;
    const uint32_t row = kSegments + 1;
    for (int ring = 0; ring < 2; ++ring)
        for (int j = 0; j <= kSegments; ++j) {
            const float phi = 2 * kPi * static_cast<float>(j) / kSegments;
            const V3 n{std::cos(phi), 0, std::sin(phi)};
            Add(m, {r * n.x, ring == 0 ? h : -h, r * n.z}, n, static_cast<float>(j) / kSegments,
                ring == 0 ? 1.0f : 0.0f);
        }
    for (uint32_t j = 0; j < kSegments; ++j) {
        const uint32_t a = j, b = j + 1, c = j + row, d = c + 1;
        Tri(m, a, b, c);
        Tri(m, b, d, c);
    }
    // Caps have their own vertices: a hard edge with flat normals.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? h : -h;
        const V3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
        const uint32_t centre = Add(m, {0, y, 0}, n, 0.5f, 0.5f);
        for (int j = 0; j <= kSegments; ++j) {
            const float phi = 2 * kPi * static_cast<float>(j) / kSegments;
            Add(m, {r * std::cos(phi), y, r * std::sin(phi)}, n, 0.5f + 0.5f * std::cos(phi),
                0.5f + 0.5f * std::sin(phi));
        }
        for (uint32_t j = 0; j < kSegments; ++j) {
            const uint32_t rim = centre + 1 + j;
            if (cap == 0)
                Tri(m, centre, rim + 1, rim);
            else
                Tri(m, centre, rim, rim + 1);
        }
    }
    return m;
}

PrimitiveMeshData Plane() {
    PrimitiveMeshData m;
    const int cells = 10;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j)
            Add(m, {-5.0f + static_cast<float>(j), 0, -5.0f + static_cast<float>(i)}, {0, 1, 0},
                static_cast<float>(j) / cells, static_cast<float>(i) / cells);
    const uint32_t row = cells + 1;
    for (uint32_t i = 0; i < cells; ++i)
        for (uint32_t j = 0; j < cells; ++j) {
            const uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            Tri(m, a, c, b);
            Tri(m, b, c, d);
        }
    return m;
}

}  // namespace

PrimitiveMeshData MakePrimitiveMesh(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Plane:
            return Plane();
    }
    return Cube();
}

const PrimitiveMeshData& PrimitiveMesh(PrimitiveType type) {
    static const std::array<PrimitiveMeshData, 5> meshes = {
        MakePrimitiveMesh(PrimitiveType::Cube), MakePrimitiveMesh(PrimitiveType::Sphere),
        MakePrimitiveMesh(PrimitiveType::Capsule), MakePrimitiveMesh(PrimitiveType::Cylinder),
        MakePrimitiveMesh(PrimitiveType::Plane)};
    const int i = static_cast<int>(type);
    return meshes[i >= 0 && i < 5 ? i : 0];
}

}  // namespace bb
