#pragma once
// Built navigation meshes kept on disk, so a level with walkers pays Recast's build once per
// install and not at every load. A mesh is filed under a key of everything its build reads (the
// static geometry, the build settings and the build's own revision); a file is used only when
// its size, format, key and checksum all agree and every tile in it is whole, and is otherwise
// built again and written over, with one log line. Safe to use from a loader thread.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/nav/nav_mesh.h"

namespace bb {

class NavMeshCache {
  public:
    struct Key {
        uint64_t low = 0, high = 0;
        bool operator==(const Key&) const = default;
        std::string Hex() const;
    };

    // Where meshes are kept; empty (the default) keeps none and every mesh is built.
    static void SetDirectory(const std::string& dir);
    static std::string Directory();

    static Key KeyOf(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
    static std::string FileFor(const std::string& dir, const Key& key);

    // The mesh filed under `key`; null when there is none, or when the file cannot be used
    // (said in one log line).
    static std::shared_ptr<NavMesh> Load(const std::string& dir, const Key& key,
                                         const NavMeshBuildSettings& settings);
    // Files `mesh` under `key`, replacing the file whole, and lets the oldest files go once
    // there are more than a few levels' worth. A failure is one log line.
    static void Save(const std::string& dir, const Key& key, const NavMesh& mesh);
};

}  // namespace bb
