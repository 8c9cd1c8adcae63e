/*
 * Turns the still colliders of a scene into a tiled Detour mesh and answers nearest-point
 * questions on it. Build collects geometry, asks the cache, and falls back on BuildNow, which
 * fixes one grid for the whole level, lets worker threads take tiles through BuildTile, and then
 * adds the results from the calling thread. Workers share the geometry and the configuration
 * read-only and write to slots of their own, so only the tile counter is atomic. Finish has to
 * come after the last tile is added, because it counts the polygons and creates the query that
 * Nearest, and through it Sample, depends on.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/core/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_cache.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_manager.h"

namespace bb {
namespace {
// The CPUs this process may run on (taskset, a container's cpuset), not the machine's count:
// more threads than that only queue for the same cores.
int UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // Reached when the affinity call fails, for example on a kernel whose CPU mask is wider than
    // cpu_set_t. hardware_concurrency may answer 0 for "unknown", hence the floor of one.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
}  // namespace

namespace {

// Recast's intermediate data, freed however a tile's build ends.
struct TileWork {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    // The Recast free functions accept null, so BuildTile can return at any stage with the later
    // members still unset.
    ~TileWork() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// BuildTile writes this flag and Nearest filters on it; a polygon without it is never found there.
constexpr unsigned short kWalkable = 1;  // the one polygon flag agents ask for

// Triangles as Recast takes them, with their extents for picking those of a tile.
struct Soup {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;
    // One entry per triangle, in the order of tris. Height is left out because a tile is a column
    // through the whole level.
    std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ;
    // The inverted start values make an empty soup overlap no tile: its maxX of -1e30 fails the
    // first test in BuildTile.
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;

    explicit Soup(const shapes::TriangleMesh& m) {
        verts.reserve(m.vertices.size() * 3);
        for (auto& v : m.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
        // Whole triangles only: 8 indices give n = 2, and the last two are dropped.
        const size_t n = m.indices.size() / 3;
        tris.assign(m.indices.begin(), m.indices.begin() + static_cast<std::ptrdiff_t>(n * 3));
        for (size_t t = 0; t < n; ++t) {
            float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
            for (int k = 0; k < 3; ++k) {
                const int i = tris[t * 3 + k];
                x0 = std::min(x0, verts[i * 3]);
                x1 = std::max(x1, verts[i * 3]);
                z0 = std::min(z0, verts[i * 3 + 2]);
                z1 = std::max(z1, verts[i * 3 + 2]);
            }
            triMinX.push_back(x0);
            triMaxX.push_back(x1);
            triMinZ.push_back(z0);
            triMaxZ.push_back(z1);
            minX = std::min(minX, x0);
            maxX = std::max(maxX, x1);
            minZ = std::min(minZ, z0);
            maxZ = std::max(maxZ, z1);
        }
    }
    int vertexCount() const { return static_cast<int>(verts.size() / 3); }
    // The triangles that reach into the box, or all of them.
    std::vector<int> Within(const float* bmin, const float* bmax) const {
        std::vector<int> out;
        for (size_t t = 0; t < triMinX.size(); ++t) {
            // Compares bounding rectangles, and touching counts as reaching in. A triangle across
            // several tiles is returned for each of them, and Recast clips it to the grid. The
            // indices returned still point into the full verts array, so that array has to be
            // passed along with them.
            if (triMaxX[t] < bmin[0] || triMinX[t] > bmax[0] || triMaxZ[t] < bmin[2] ||
                triMinZ[t] > bmax[2])
                continue;
            out.insert(out.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
        }
        return out;
    }
};

// Filled by BuildNow before the workers start and only read afterwards. Solids stay separate soups
// because RasteriseSolid fills from lowest to highest surface: two boxes in one soup, one above
// the other, would have the gap between them filled.
struct Geometry {
    Soup surfaces;
    std::vector<Soup> solids;
};

// Rasterises a closed shape as what it is, a solid: every column it covers is filled from
// its lowest surface to its highest, so nothing is walkable inside it. (Recast on its own
// sees surfaces only, and finds room to stand between a box's floor and its lid.)
bool RasteriseSolid(rcContext& ctx, const Soup& solid, const rcConfig& cfg, rcHeightfield& into) {
    // The cells the solid covers, clipped to the tile's grid. With cells of 0.2 and the grid
    // starting at 0, a solid from 1.1 to 2.3 covers cells floor(5.5) = 5 to floor(11.5) = 11.
    const int x0 = std::max(0, static_cast<int>(std::floor((solid.minX - cfg.bmin[0]) / cfg.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((solid.minZ - cfg.bmin[2]) / cfg.cs)));
    const int x1 =
        std::min(cfg.width - 1, static_cast<int>(std::floor((solid.maxX - cfg.bmin[0]) / cfg.cs)));
    const int z1 =
        std::min(cfg.height - 1, static_cast<int>(std::floor((solid.maxZ - cfg.bmin[2]) / cfg.cs)));
    // A solid wholly outside the grid, or just touching its far edge, ends up with an empty range.
    // That is success with nothing to add, not a failure.
    if (x1 < x0 || z1 < z0) return true;
    // Triangles steeper than the slope limit keep area 0, which Recast treats as not walkable.
    std::vector<unsigned char> areas(solid.tris.size() / 3, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, solid.verts.data(), solid.vertexCount(),
                            solid.tris.data(), static_cast<int>(areas.size()), areas.data());
    // The shell's corner lies on a cell border of the target grid, so shell cell (x, z) is target
    // cell (x0 + x, z0 + z). Both share the same bottom and cell height, so span heights can be
    // copied over without conversion.
    float bmin[3] = {cfg.bmin[0] + static_cast<float>(x0) * cfg.cs, cfg.bmin[1],
                     cfg.bmin[2] + static_cast<float>(z0) * cfg.cs};
    float bmax[3] = {cfg.bmin[0] + static_cast<float>(x1 + 1) * cfg.cs, cfg.bmax[1],
                     cfg.bmin[2] + static_cast<float>(z1 + 1) * cfg.cs};
    // The solid gets a height field of its own first; in the shared one its lowest and highest
    // spans could not be told from those of other geometry.
    rcHeightfield* shell = rcAllocHeightfield();
    struct Free {
        rcHeightfield* h;
        ~Free() { rcFreeHeightField(h); }
    } owned{shell};
    if (!shell ||
        !rcCreateHeightfield(&ctx, *shell, x1 - x0 + 1, z1 - z0 + 1, bmin, bmax, cfg.cs, cfg.ch))
        return false;
    if (!rcRasterizeTriangles(&ctx, solid.verts.data(), solid.vertexCount(), solid.tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *shell,
                              cfg.walkableClimb))
        return false;
    for (int z = 0; z < shell->height; ++z)
        for (int x = 0; x < shell->width; ++x) {
            // Spans in a column are linked from the bottom up, so the first gives the bottom and
            // the last gives the top and its walkability. A box with spans 0-1 and 9-10 becomes
            // one span 0-10. An archway within a single solid is closed in the same way.
            const rcSpan* s = shell->spans[x + z * shell->width];
            if (!s) continue;
            const unsigned short bottom = static_cast<unsigned short>(s->smin);
            while (s->next) s = s->next;
            if (!rcAddSpan(&ctx, into, x0 + x, z0 + z, bottom, static_cast<unsigned short>(s->smax),
                           static_cast<unsigned char>(s->area), cfg.walkableClimb))
                return false;
        }
    return true;
}

// One tile's polygons as Detour data, or null when nothing in it is walkable.
unsigned char* BuildTile(rcContext& ctx, const Geometry& g, const rcConfig& base, int tx, int tz,
                         int& size, std::string& error) {
    // A private copy, since the base configuration is shared between threads. A null result with
    // `error` left empty means an empty tile; with `error` set, the tile failed.
    rcConfig cfg = base;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    // Tiles of 64 cells of 0.2 are 12.8 units wide, so tile 2 starts 25.6 units from the grid's
    // corner.
    cfg.bmin[0] = base.bmin[0] + static_cast<float>(tx) * tileWorld;
    cfg.bmin[2] = base.bmin[2] + static_cast<float>(tz) * tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld;
    cfg.bmax[2] = cfg.bmin[2] + tileWorld;
    // A border of cells around the tile, so walls near its edge are eroded like any other.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;
    // With a radius of 3 cells the border is 6, so a 64-cell tile is rasterised on 76 cells a
    // side.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    const std::vector<int> tris = g.surfaces.Within(cfg.bmin, cfg.bmax);
    std::vector<const Soup*> solids;
    for (auto& solid : g.solids)
        if (solid.maxX >= cfg.bmin[0] && solid.minX <= cfg.bmax[0] && solid.maxZ >= cfg.bmin[2] &&
            solid.minZ <= cfg.bmax[2])
            solids.push_back(&solid);
    if (tris.empty() && solids.empty()) return nullptr;
    const int ntris = static_cast<int>(tris.size() / 3);

    TileWork w;
    w.solid = rcAllocHeightfield();
    if (!w.solid || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    // When only solids reach into the tile, ntris is 0 and these two passes add nothing.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.surfaces.verts.data(),
                            g.surfaces.vertexCount(), tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.surfaces.verts.data(), g.surfaces.vertexCount(), tris.data(),
                              areas.data(), ntris, *w.solid, cfg.walkableClimb)) {
        error = "the geometry could not be rasterised";
        return nullptr;
    }
    for (const Soup* solid : solids)
        if (!RasteriseSolid(ctx, *solid, cfg, *w.solid)) {
            error = "a solid could not be rasterised";
            return nullptr;
        }
    // These filters compare neighbouring spans and headroom, so surfaces and solids must all be in
    // place by now. The first one makes low steps walkable again and would undo the ledge filter's
    // work if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);

    w.compact = rcAllocCompactHeightfield();
    if (!w.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb,
                                                 *w.solid, *w.compact)) {
        error = "the compact height field could not be built";
        return nullptr;
    }
    // The compact field replaces the height field from here on, and freeing it now lowers the peak
    // memory while several tiles are in progress. The null keeps TileWork from freeing it twice.
    rcFreeHeightField(w.solid);
    w.solid = nullptr;
    // Erosion comes first so that regions cover only places where an agent's centre may stand. The
    // regions are then grown from the distance field, which therefore has to exist before them.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.compact) ||
        !rcBuildDistanceField(&ctx, *w.compact) ||
        !rcBuildRegions(&ctx, *w.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable regions could not be found";
        return nullptr;
    }
    w.contours = rcAllocContourSet();
    if (!w.contours || !rcBuildContours(&ctx, *w.compact, cfg.maxSimplificationError,
                                        cfg.maxEdgeLen, *w.contours)) {
        error = "the region outlines could not be traced";
        return nullptr;
    }
    // Nothing walkable survived, for instance because erosion took a narrow ledge away; `error`
    // stays empty, as this is a normal outcome.
    if (w.contours->nconts == 0) return nullptr;
    w.polys = rcAllocPolyMesh();
    if (!w.polys || !rcBuildPolyMesh(&ctx, *w.contours, cfg.maxVertsPerPoly, *w.polys)) {
        error = "the polygons could not be built";
        return nullptr;
    }
    // Samples heights from the compact field, so that field must live until here. The detail
    // triangles let a flat polygon follow uneven ground.
    w.detail = rcAllocPolyMeshDetail();
    if (!w.detail || !rcBuildPolyMeshDetail(&ctx, *w.polys, *w.compact, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *w.detail)) {
        error = "the surface heights could not be sampled";
        return nullptr;
    }
    if (w.polys->npolys == 0) return nullptr;
    for (int i = 0; i < w.polys->npolys; ++i)
        w.polys->flags[i] = w.polys->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;

    // Zeroed at the start, so the fields for off-mesh connections stay empty.
    dtNavMeshCreateParams p{};
    p.verts = w.polys->verts;
    p.vertCount = w.polys->nverts;
    p.polys = w.polys->polys;
    p.polyAreas = w.polys->areas;
    p.polyFlags = w.polys->flags;
    p.polyCount = w.polys->npolys;
    p.nvp = w.polys->nvp;
    p.detailMeshes = w.detail->meshes;
    p.detailVerts = w.detail->verts;
    p.detailVertsCount = w.detail->nverts;
    p.detailTris = w.detail->tris;
    p.detailTriCount = w.detail->ntris;
    // Back from cells to world units, with the rounding kept: a radius of 0.5 became 3 cells of
    // 0.2 and is stored as 0.6.
    p.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    p.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    p.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    // Detour calls its second grid axis y; here it is the world's z. Both indices count from the
    // origin that BuildNow gives the mesh.
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    // Tracing the contours has already taken the border off, so these bounds are those of the tile
    // proper.
    rcVcopy(p.bmin, w.polys->bmin);
    rcVcopy(p.bmax, w.polys->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    // Detour allocates this block. It passes to the caller, who releases it with dtFree unless a
    // mesh takes it over.
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        error = "a tile's polygons could not be stored";
        return nullptr;
    }
    return data;
}

// The fewest bits that can number v things: 1 gives 0, 5 gives 3, 8 gives 3 and 9 gives 4.
int Log2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

void Collect(const GameObject& g, bool underBody, NavGeometry& out) {
    // An inactive object hides its whole subtree, since the recursion stops here.
    if (!g.activeSelf()) return;
    // Passed down to the children: a collider below a Rigidbody moves with it and cannot be part
    // of a static mesh.
    underBody = underBody || g.GetComponent<Rigidbody>();
    if (!underBody)
        for (auto& c : g.components()) {
            auto* col = dynamic_cast<const Collider*>(c.get());
            if (!col || col->destroyed() || !col->enabled() || col->isTrigger ||
                col->IsController())
                continue;
            if (!col->Solid()) {
                col->AppendTriangles(out.surfaces);
                continue;
            }
            shapes::TriangleMesh shape;
            col->AppendTriangles(shape);
            // Each closed shape becomes an entry of its own, so that it is later filled on its
            // own.
            if (!shape.indices.empty()) out.solids.push_back(std::move(shape));
        }
    for (auto& child : g.children()) Collect(*child, underBody, out);
}

// Unlike Collect, this counts inactive objects and disabled agents too, so a walker that is
// switched on later still causes a mesh to be built with the scene.
bool HasAgents(const GameObject& g) {
    for (auto& c : g.components())
        if (dynamic_cast<const NavMeshAgent*>(c.get())) return true;
    for (auto& child : g.children())
        if (HasAgents(*child)) return true;
    return false;
}
bool HasAgents(const Scene& scene) {
    for (auto& r : scene.roots())
        if (HasAgents(*r)) return true;
    return false;
}

// Scenes built by the scene manager get their mesh on the loader thread, beside the build.
[[maybe_unused]] const bool kBuildStep = [] {
    // Runs during static initialisation; the constant exists only so that its initialiser
    // registers this step.
    SceneManager::AddBuildStep([](Scene& scene) {
        // A scene without walkers gets its mesh only if something asks for it.
        if (scene.roots().empty() || !HasAgents(scene)) return;
        // The mesh is filed under the serial of the first root, which is why a scene without roots
        // has to be turned away above. A null mesh is handed on as well.
        NavigationSystem::Remember(scene.roots().front()->serial(), NavMesh::Build(scene));
    });
    return true;
}();

}  // namespace

NavMesh::~NavMesh() {
    // The query holds a pointer to the mesh, so it goes first. Both calls accept null, which
    // covers a mesh given up halfway through BuildNow.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(nav_);
}

NavGeometry NavMesh::CollectGeometry(const Scene& scene) {
    NavGeometry out;
    for (auto& r : scene.roots()) Collect(*r, false, out);
    return out;
}

std::shared_ptr<NavMesh> NavMesh::Build(const Scene& scene, const NavMeshBuildSettings& settings) {
    return Build(CollectGeometry(scene), settings);
}

std::shared_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry,
                                        const NavMeshBuildSettings& s) {
    if (geometry.empty()) return nullptr;
    const std::string dir = NavMeshCache::Directory();
    if (dir.empty()) return BuildNow(geometry, s);
    const NavMeshCache::Key key = NavMeshCache::KeyOf(geometry, s);
    // The key is made from both geometry and settings. Null here means no usable entry, and the
    // mesh is built below.
    if (auto kept = NavMeshCache::Load(dir, key, s)) return kept;
    auto mesh = BuildNow(geometry, s);
    // A null mesh is not saved, so a level with nothing to walk on is worked out again at each
    // Build.
    if (mesh) NavMeshCache::Save(dir, key, *mesh);
    return mesh;
}

// Call it once per mesh, after the tiles are in: it allocates query_ without releasing an earlier
// one.
bool NavMesh::Finish() {
    tiles_ = polygons_ = 0;
    // The cast to const selects Detour's public getTile; the non-const overload is private. Unused
    // slots have no header and are skipped.
    for (int i = 0; i < nav_->getMaxTiles(); ++i)
        if (const dtMeshTile* t = static_cast<const dtNavMesh*>(nav_)->getTile(i); t && t->header) {
            ++tiles_;
            polygons_ += t->header->polyCount;
        }
    if (polygons_ == 0) return false;
    query_ = dtAllocNavMeshQuery();
    return query_ && !dtStatusFailed(query_->init(nav_, 2048));
}

std::shared_ptr<NavMesh> NavMesh::BuildNow(const NavGeometry& geometry,
                                           const NavMeshBuildSettings& s) {
    Geometry g{Soup(geometry.surfaces), {}};
    for (auto& solid : geometry.solids) g.solids.emplace_back(solid);

    rcConfig cfg{};
    // The lower limits keep the divisions by cell size below away from zero.
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    for (int i = 0; i < 3; ++i) {
        cfg.bmin[i] = 1e30f;
        cfg.bmax[i] = -1e30f;
    }
    // Grows the level's box by one soup. rcCalcBounds reads the first vertex unconditionally, so
    // an empty soup must be skipped.
    auto bound = [&](const Soup& soup) {
        if (soup.verts.empty()) return;
        float lo[3], hi[3];
        rcCalcBounds(soup.verts.data(), soup.vertexCount(), lo, hi);
        rcVmin(cfg.bmin, lo);
        rcVmax(cfg.bmax, hi);
    };
    bound(g.surfaces);
    for (auto& solid : g.solids) bound(solid);
    // Heights are rounded up to whole cells from the bottom of the grid. With the bottom a
    // whiff above a whole number of cells, a floor at a round height (0, 0.5, 3) keeps its
    // height instead of gaining a cell.
    cfg.bmin[1] = (std::floor(cfg.bmin[1] / cfg.ch) - 1) * cfg.ch + 0.01f * cfg.ch;
    // A level too big for the grid is built coarser rather than not at all.
    const float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
    // At most 8192 cells a side: an extent of 4096 units raises a cell size of 0.2 to 0.5. This
    // has to precede the values below that are derived from cs.
    cfg.cs = std::max(cfg.cs, extent / 8192.0f);
    cfg.tileSize = std::clamp(s.tileSize, 16, 256);
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so rounding never lets an agent through
    // where its settings would not. With cells 0.1 high, a height of 1.95 becomes 20 cells and a
    // climb of 0.35 becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.borderSize = cfg.walkableRadius + 3;
    // Edges along walls are split at 12 world units, which is 60 cells of 0.2.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are in cells. At a cell size of 0.2, 64 cells are 2.56 square units, below
    // which an isolated patch is dropped; regions under 400 cells are merged into a neighbour
    // where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is also the most corners Detour accepts in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    int gw = 0, gh = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
    // Rounded up so the last, partly filled tile counts: 130 cells in tiles of 64 give 193 / 64 =
    // 3.
    const int tilesX = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gh + cfg.tileSize - 1) / cfg.tileSize;

    // Polygon references have 22 bits for a tile and its polygon; tiles get what they need.
    const int tileBits = std::min(Log2Ceil(static_cast<unsigned>(tilesX * tilesZ)), 14);
    dtNavMeshParams params{};
    // Origin and tile size must be the ones BuildTile computes with, or tiles would not lie where
    // the mesh looks for them.
    rcVcopy(params.orig, cfg.bmin);
    params.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    params.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);

    std::shared_ptr<NavMesh> mesh(new NavMesh());
    mesh->settings_ = s;
    mesh->nav_ = dtAllocNavMesh();
    if (!mesh->nav_ || dtStatusFailed(mesh->nav_->init(&params))) {
        Debug::Log("Navigation mesh: could not set up a mesh of " +
                   std::to_string(tilesX * tilesZ) + " tiles");
        return nullptr;
    }
    // Tiles are built side by side on as many threads as the machine has to spare, then
    // joined into the mesh in order.
    const int total = tilesX * tilesZ;
    // One slot per tile, written by the one worker that drew its number. The vectors must not
    // change size while the threads run.
    std::vector<std::pair<unsigned char*, int>> built(static_cast<size_t>(total), {nullptr, 0});
    std::vector<std::string> errors(static_cast<size_t>(total));
    std::atomic<int> next{0};
    auto work = [&] {
        rcContext ctx(false);
        // The atomic increment hands out each number once, and quick tiles leave a worker free for
        // more. With 3 tiles across, number 7 is tile (1, 2).
        for (int i; (i = next++) < total;)
            built[i].first =
                BuildTile(ctx, g, cfg, i % tilesX, i / tilesX, built[i].second, errors[i]);
    };
    // Never more threads than tiles: 16 usable CPUs and 3 tiles give 3 threads. The calling thread
    // is one of them, so the helpers start counting at 1.
    const int threads = std::clamp(UsableCpus(), 1, std::min(8, total));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    // The workers hold references to locals of this function, so they must be finished before the
    // results are read or the function returns.
    for (auto& h : helpers) h.join();
    std::string error;
    // Going by tile number rather than by finishing order keeps the result independent of thread
    // timing. Only the first error is kept for the log, and a failed tile leaves a hole in an
    // otherwise usable mesh.
    for (int i = 0; i < total; ++i) {
        if (error.empty()) error = errors[i];
        auto [data, size] = built[i];
        if (!data) continue;
        // On success the flag makes the mesh owner of the data; on failure it is still ours to
        // free.
        if (dtStatusFailed(mesh->nav_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)))
            dtFree(data);
    }
    if (!error.empty()) Debug::Log("Navigation mesh: part of the level is left out: " + error);
    return mesh->Finish() ? mesh : nullptr;
}

bool NavMesh::Nearest(const Vector3& p, const Vector3& reach, Vector3& at,
                      unsigned int& polygon) const {
    const float centre[3] = {p.x, p.y, p.z};
    const float extents[3] = {reach.x, reach.y, reach.z};
    dtQueryFilter filter;
    filter.setIncludeFlags(kWalkable);
    dtPolyRef ref = 0;
    float nearest[3];
    // A Detour query keeps working state between its calls, so it is used by one thread at a time
    // even though this method is const.
    std::lock_guard lock(queryMutex_);
    // Detour reports success with a reference of 0 when the box holds no polygon, hence the second
    // test. `at` and `polygon` are written only on success.
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter, &ref, nearest)) || !ref)
        return false;
    at = {nearest[0], nearest[1], nearest[2]};
    polygon = ref;
    return true;
}

bool NavMesh::Sample(const Vector3& source, NavMeshHit& hit, float maxDistance) const {
    hit = NavMeshHit{};
    // Written as a negation so that NaN is turned away along with zero and negative distances.
    if (!(maxDistance > 0)) return false;
    Vector3 p;
    unsigned int ref;
    if (!Nearest(source, Vector3(maxDistance), p, ref)) return false;
    const float d = glm::length(p - source);
    // Nearest searches a box, whose corners lie farther off than its sides. With a maxDistance of
    // 2, a point 1.9 away along both x and z is in the box but about 2.69 away, so it is refused.
    if (d > maxDistance) return false;
    hit = {p, d, true};
    return true;
}

std::shared_ptr<NavMesh> NavMesh::Current() {
    if (!Engine::Current()) return nullptr;
    return NavigationSystem::Get().mesh();
}

void NavMesh::Rebuild() {
    if (Engine::Current()) NavigationSystem::Get().Rebuild();
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
    // Cleared here too, so the caller gets no stale hit when there is no mesh.
    hit = NavMeshHit{};
    auto mesh = Current();
    return mesh && mesh->Sample(source, hit, maxDistance);
}

}  // namespace bb
