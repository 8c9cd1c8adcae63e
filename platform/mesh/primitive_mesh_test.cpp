// The built-in meshes must hold together: drawing culls by winding, and physics takes their
// triangles as collider surfaces, where a hole or a face turned inward is a body falling through.
#include "platform/mesh/primitive_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace bb {
namespace {

// Doubles, so that sums over hundreds of triangles add little rounding to the meshes' float data.
struct P {
    double x, y, z;
};
// The index counts vertices, not floats. It suits positions and normals, which have three floats
// each, but not uvs, which have two.
P At(const std::vector<float>& v, size_t i) {
    return {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
}
P Sub(P a, P b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P Cross(P a, P b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(P a, P b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Corners welded by position, so seams that repeat a vertex for its uvs still join up.
using Key = std::tuple<long, long, long>;
// Rounds to a grid of 0.0001. At the seam, the sine of a full turn comes out in floats as a tiny
// non-zero value, and rounding brings it back to the same key as the zero it started from.
Key Weld(P p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

TEST(PrimitiveMeshTest, EveryKindIsWellFormedAndOfUnitSize) {
    struct Case {
        PrimitiveType type;
        const char* name;
        P min, max;
        bool closed;
        double volume;  // closed: the true solid's; open: the surface area
    };
    const double pi = 3.14159265358979;
    // The capsule is a cylinder of radius 0.5 and height 1, pi * 0.25, plus two half spheres that
    // make one of pi / 6.
    const Case cases[] = {
        {PrimitiveType::Cube, "cube", {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, true, 1.0},
        {PrimitiveType::Sphere, "sphere", {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, true, pi / 6},
        {PrimitiveType::Capsule,
         "capsule",
         {-0.5, -1, -0.5},
         {0.5, 1, 0.5},
         true,
         pi * 0.25 + pi / 6},
        {PrimitiveType::Cylinder, "cylinder", {-0.5, -1, -0.5}, {0.5, 1, 0.5}, true, pi * 0.25 * 2},
        {PrimitiveType::Plane, "plane", {-5, 0, -5}, {5, 0, 5}, false, 100},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrimitiveMeshData& m = PrimitiveMesh(c.type);
        const size_t n = m.vertexCount();
        // These stop the test at once, because the loops below index the arrays by these sizes.
        ASSERT_GT(n, 0u);
        ASSERT_EQ(m.positions.size(), 3 * n);
        ASSERT_EQ(m.normals.size(), 3 * n);
        ASSERT_EQ(m.uvs.size(), 2 * n);
        ASSERT_EQ(m.indices.size() % 3, 0u);

        // Starts far outside the meshes, so the first vertex replaces both corners.
        P lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
        for (size_t i = 0; i < n; ++i) {
            const P p = At(m.positions, i);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            EXPECT_NEAR(std::sqrt(Dot(At(m.normals, i), At(m.normals, i))), 1.0, 1e-5);
            // A little slack for values that rounding pushes just past 0 or 1.
            EXPECT_TRUE(m.uvs[2 * i] >= -1e-6 && m.uvs[2 * i] <= 1 + 1e-6 &&
                        m.uvs[2 * i + 1] >= -1e-6 && m.uvs[2 * i + 1] <= 1 + 1e-6);
        }
        for (auto [got, want] : {std::pair{lo, c.min}, std::pair{hi, c.max}}) {
            EXPECT_NEAR(got.x, want.x, 1e-5);
            EXPECT_NEAR(got.y, want.y, 1e-5);
            EXPECT_NEAR(got.z, want.z, 1e-5);
        }

        double volume = 0, area = 0;
        std::map<std::pair<Key, Key>, int> edges;  // directed, welded
        int inward = 0, flat = 0;
        for (size_t t = 0; t < m.triangleCount(); ++t) {
            const uint32_t ia = m.indices[3 * t], ib = m.indices[3 * t + 1],
                           ic = m.indices[3 * t + 2];
            // Checked before the indices are used to read vertices.
            ASSERT_LT(std::max({ia, ib, ic}), n);
            const P a = At(m.positions, ia), b = At(m.positions, ib), cc = At(m.positions, ic);
            // Its length is twice the triangle's area, and its direction is the side the winding
            // faces.
            const P face = Cross(Sub(b, a), Sub(cc, a));
            const double twiceArea = std::sqrt(Dot(face, face));
            if (twiceArea < 1e-9) ++flat;
            // The corner normals differ on curved surfaces, so their sum stands for the whole
            // triangle. Only the sign of the dot product matters, so it need not be unit length.
            const P nsum = {At(m.normals, ia).x + At(m.normals, ib).x + At(m.normals, ic).x,
                            At(m.normals, ia).y + At(m.normals, ib).y + At(m.normals, ic).y,
                            At(m.normals, ia).z + At(m.normals, ib).z + At(m.normals, ic).z};
            if (Dot(face, nsum) <= 0) ++inward;
            // Signed volume of the tetrahedron from the origin to this triangle; over a closed,
            // outward-wound surface these add up to the enclosed volume. Each cube triangle has
            // area 0.5 at distance 0.5, which gives 1/12, and twelve of them make 1.
            volume += Dot(a, Cross(b, cc)) / 6;
            area += twiceArea / 2;
            const Key ka = Weld(a), kb = Weld(b), kc = Weld(cc);
            // Direction is kept: two neighbours wound the same way walk their shared edge in
            // opposite directions, while a flipped one would walk it the same way and raise a
            // count to 2.
            ++edges[{ka, kb}];
            ++edges[{kb, kc}];
            ++edges[{kc, ka}];
        }
        EXPECT_EQ(flat, 0) << "triangles without area";
        EXPECT_EQ(inward, 0) << "triangles wound against their normals";
        if (c.closed) {
            // Watertight and consistently wound: each edge is walked once each way.
            int open = 0;
            // A missing opposite means a hole. An opposite walked twice is caught when the loop
            // reaches its own entry.
            for (auto& [e, count] : edges)
                if (count != 1 || !edges.count({e.second, e.first})) ++open;
            EXPECT_EQ(open, 0) << "edges without exactly one opposite";
            // Facets lie inside the round surface, so a little under the true volume.
            EXPECT_LE(volume, c.volume + 1e-6);
            // Room for the facets: 24 sides fill 12 * sin(15 degrees) / pi, about 0.989, of a
            // circle, and the sphere and capsule lose a little more between rings.
            EXPECT_GT(volume, c.volume * 0.96);
        } else {
            // For the open plane the `volume` field holds an area: 200 triangles of 0.5 each make
            // 100.
            EXPECT_NEAR(area, c.volume, 1e-4);
        }
    }
}

// Equal addresses show that one mesh is shared. Writing 7, which no cube coordinate can be, into
// the copy must leave the shared cube as it was.
TEST(PrimitiveMeshTest, TheSharedMeshesAreBuiltOnceAndCopiesAreFree) {
    EXPECT_EQ(&PrimitiveMesh(PrimitiveType::Sphere), &PrimitiveMesh(PrimitiveType::Sphere));
    PrimitiveMeshData copy = MakePrimitiveMesh(PrimitiveType::Cube);
    copy.positions[0] = 7;
    EXPECT_NE(PrimitiveMesh(PrimitiveType::Cube).positions[0], 7);
    // Six faces with four corners of their own make 24 vertices, and two triangles per face make
    // 12. The plane has 10 x 10 cells of two triangles.
    EXPECT_EQ(PrimitiveMesh(PrimitiveType::Cube).vertexCount(), 24u);
    EXPECT_EQ(PrimitiveMesh(PrimitiveType::Cube).triangleCount(), 12u);
    EXPECT_EQ(PrimitiveMesh(PrimitiveType::Plane).triangleCount(), 200u);
}

}  // namespace
}  // namespace bb
