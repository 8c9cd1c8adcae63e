/*
 * Builds indexed triangle meshes for boxes, spheres and capsules centred on the origin, each
 * triangle wound so that its normal faces out. Sphere and Capsule describe a half outline as
 * (radius, y) points and hand it to Revolve, which spins it about y; Box lists its corners and
 * faces directly. Both routes send their triangles through Outward, so the order in which a face
 * is listed doesn't matter. That works only because the solids are convex and a point inside them
 * is known.
 */
#include "platform/physics/primitive_shapes.h"

#include <algorithm>
#include <cmath>

namespace bb::shapes {
namespace {
constexpr float kPi = 3.14159265358979f;

// Adds the triangle a, b, c turned if needed so that its normal points away from `inside`.
void Outward(TriangleMesh& m, int a, int b, int c, const Vector3& inside) {
    const Vector3& va = m.vertices[a];
    const Vector3 n = glm::cross(m.vertices[b] - va, m.vertices[c] - va);
    const Vector3 mid = (va + m.vertices[b] + m.vertices[c]) / 3.0f;
    if (glm::dot(n, mid - inside) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A convex surface of revolution about y: rings of (radius, y) from bottom pole to top pole.
TriangleMesh Revolve(const std::vector<std::pair<float, float>>& profile, int segments) {
    TriangleMesh m;
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            m.vertices.push_back({profile[r].first * std::cos(a), profile[r].second,
                                  profile[r].first * std::sin(a)});
        }
    }
    // Wraps the segment so the last column joins the first: with 8 segments, at(1, 8) is vertex 8,
    // the same as at(1, 0).
    auto at = [&](int r, int s) { return r * segments + (s % segments); };
    // The middle of the axis is inside every convex solid of revolution.
    const Vector3 inside{0, (profile.front().second + profile.back().second) / 2, 0};
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // A pole ring is `segments` copies of one point, so the triangle with two corners on
            // it would have no area and is skipped. The test is exact, so profiles must give poles
            // a radius of literal 0; a computed cosine may miss it slightly.
            const bool lowPole = profile[r].first == 0, highPole = profile[r + 1].first == 0;
            if (!lowPole) Outward(m, at(r, s), at(r, s + 1), at(r + 1, s + 1), inside);
            if (!highPole) Outward(m, at(r, s), at(r + 1, s + 1), at(r + 1, s), inside);
            if (lowPole && highPole) break;
        }
    }
    return m;
}
}  // namespace

void TriangleMesh::Add(const TriangleMesh& other) {
    // Taken before the insert, so with 8 vertices already here the other mesh's index 2 becomes
    // 10.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices) indices.push_back(base + i);
}

TriangleMesh Box(const Vector3& h) {
    TriangleMesh m;
    // Bits 0, 1 and 2 of the index pick the sign of x, y and z: corner 5 is (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Each face as two triangles; Outward sorts the winding.
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (auto& f : faces) {
        Outward(m, f[0], f[1], f[2], {0, 0, 0});
        Outward(m, f[0], f[2], f[3], {0, 0, 0});
    }
    return m;
}

TriangleMesh Sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    std::vector<std::pair<float, float>> profile;
    for (int r = 0; r <= rings; ++r) {
        const float a = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back(
            {r == 0 || r == rings ? 0.0f : radius * std::cos(a), radius * std::sin(a)});
    }
    return Revolve(profile, std::max(segments, 3));
}

TriangleMesh Capsule(float radius, float height, int axis, int segments) {
    // Height includes both caps: radius 0.5 and height 2 give half 0.5 and ends at y = ±1. A
    // height below twice the radius gives a sphere.
    const float half = std::max(height / 2 - radius, 0.0f);
    const int capRings = 4;
    std::vector<std::pair<float, float>> profile;
    for (int r = 0; r <= capRings; ++r) {
        const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / capRings;
        profile.push_back({r == 0 ? 0.0f : radius * std::cos(a), -half + radius * std::sin(a)});
    }
    for (int r = 0; r <= capRings; ++r) {
        const float a = (kPi / 2) * static_cast<float>(r) / capRings;
        profile.push_back(
            {r == capRings ? 0.0f : radius * std::cos(a), half + radius * std::sin(a)});
    }
    TriangleMesh m = Revolve(profile, std::max(segments, 3));
    // Both swaps are rotations, not mirrorings, so the winding Revolve settled stays outward.
    if (axis != 1)
        for (auto& v : m.vertices)
            v = axis == 0 ? Vector3(v.y, -v.x, v.z) : Vector3(v.x, -v.z, v.y);
    return m;
}

}  // namespace bb::shapes
