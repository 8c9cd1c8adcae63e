#pragma once
// Navigation meshes: where walkers can go. Built with Recast from the static geometry of a
// scene (colliders that are enabled, solid and on no Rigidbody), in tiles, and searched with
// Detour; read back from the mesh cache instead when one is kept and holds that geometry. A scene
// loaded by the scene manager gets its mesh while it is built, on the loader thread for a
// background load; a scene made some other way (tests, code) gets it the first time something asks.
// Agents and queries use the running scene's mesh.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/primitive_shapes.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace bb {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  // walls are kept this far from the walkable area
    float agentHeight = 2.0f;  // lower gaps are not walkable
    float agentClimb = 0.4f;   // ledges up to this height are walked over
    float agentSlope = 45.0f;  // degrees; steeper ground is not walkable
    float cellSize = 0.2f;     // the grid the geometry is rasterised on
    float cellHeight = 0.1f;
    int tileSize = 64;  // cells along a tile's side
};

// What a mesh is built from: surfaces, and solids (closed shapes) whose insides are filled.
struct NavGeometry {
    shapes::TriangleMesh surfaces;
    std::vector<shapes::TriangleMesh> solids;
    bool empty() const { return surfaces.indices.empty() && solids.empty(); }
};

struct NavMeshHit {
    Vector3 position{0, 0, 0};
    float distance = 0;
    bool hit = false;
};

class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // From the static geometry of `scene`. Reads the scene only, so it may run on a loader
    // thread for a scene that nothing else touches. Null when there is nothing to walk on.
    static std::shared_ptr<NavMesh> Build(const Scene& scene,
                                          const NavMeshBuildSettings& settings = {});
    // From geometry in world space (triangles wound so their walkable side faces up).
    static std::shared_ptr<NavMesh> Build(const NavGeometry& geometry,
                                          const NavMeshBuildSettings& settings = {});
    // The static geometry Build(scene) uses.
    static NavGeometry CollectGeometry(const Scene& scene);

    // The running scene's mesh; null when it has nothing to walk on or no engine runs.
    static std::shared_ptr<NavMesh> Current();
    // Builds the running scene's mesh again from what it holds now (after code built or moved
    // geometry); agents carry on on the new mesh.
    static void Rebuild();
    // The nearest point on the running scene's mesh within maxDistance of `source`.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);

    // The same, on this mesh.
    bool Sample(const Vector3& source, NavMeshHit& hit, float maxDistance) const;
    // The nearest walkable point within a box of half size `reach` around `p`, and its polygon.
    bool Nearest(const Vector3& p, const Vector3& reach, Vector3& at, unsigned int& polygon) const;
    int polygonCount() const { return polygons_; }
    // Read back from the mesh cache rather than built (see nav_mesh_cache.h).
    bool fromCache() const { return fromCache_; }
    int tileCount() const { return tiles_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    dtNavMesh& detour() const { return *nav_; }

  private:
    friend class NavMeshCache;
    NavMesh() = default;
    static std::shared_ptr<NavMesh> BuildNow(const NavGeometry& geometry,
                                             const NavMeshBuildSettings& settings);
    // Counts what the tiles hold and sets up the query; false when nothing is walkable.
    bool Finish();
    dtNavMesh* nav_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;  // for Sample, which is main-thread only
    mutable std::mutex queryMutex_;
    NavMeshBuildSettings settings_;
    int polygons_ = 0;
    int tiles_ = 0;
    bool fromCache_ = false;
};

}  // namespace bb
