/*
 * Turns a built navigation mesh into one self-checking file and back. KeyOf hashes geometry and
 * settings into 128 bits, FileFor makes a file name of them, Save writes a header and a payload,
 * and Load walks the same layout, returning null at the first check that fails so that its caller
 * can build instead. The payload is Detour's mesh parameters, then for each tile a 32-bit length,
 * its bytes and zero padding to a multiple of four. The directory string is the only changing
 * state shared between threads and has its own mutex; Load and Save take their folder as an
 * argument and hold no lock.
 */
#include "platform/nav/nav_mesh_cache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/core/log.h"

namespace bb {
namespace fs = std::filesystem;

namespace {

// The file layout. Tiles are Detour's own data, whose layout depends on this build of Detour
// and this machine's structures: those go into the key, so another layout simply misses.
constexpr char kMagic[8] = {'B', 'B', 'N', 'A', 'V', 'M', 'S', 'H'};
// Not part of the key: a file of another format is still found under its name, then refused as out
// of date and written over. It goes up when the header or the payload is laid out differently.
constexpr uint32_t kFormat = 1;
// Raise when the build itself changes (rasterising, filters, what it derives from the settings):
// every mesh filed before then misses and is built again.
constexpr uint32_t kBuildRevision = 1;
// Meshes kept at most: a few times the levels there are, so playing through never thrashes.
constexpr size_t kKept = 48;
// A level's mesh is a few megabytes; anything far beyond that is not one of ours.
constexpr uintmax_t kLargest = uintmax_t{1} << 30;
constexpr const char* kExtension = ".navmesh";

// Copied to and from disk as raw memory, so the order of the fields is the format: magic at byte
// 0, format at 8, tile count at 12, key at 16 and 24, payload size at 32, payload hash at 40.
struct FileHeader {
    char magic[8];
    uint32_t format;
    uint32_t tileCount;
    uint64_t keyLow, keyHigh;
    uint64_t payloadSize;  // everything after the header
    uint64_t payloadHash;
};
// 8 + 4 + 4 + 4 * 8 = 48, so there is no padding between the fields whose bytes would end up in
// the file.
static_assert(sizeof(FileHeader) == 48);

std::mutex g_dirMutex;
std::string g_dir;

// Feeds values into one running 128-bit hash, so the order of the calls counts as much as the
// values. It owns the hash state and cannot be copied, since two owners would free it twice.
struct Hasher {
    XXH3_state_t* state = XXH3_createState();
    Hasher() { XXH3_128bits_reset(state); }
    ~Hasher() { XXH3_freeState(state); }
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;
    void Bytes(const void* p, size_t n) { XXH3_128bits_update(state, p, n); }
    template <class T>
    void Value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    template <class T>
    void Array(const std::vector<T>& v) {
        // The length goes in first. Without it the lists {1, 2}, {3} and {1}, {2, 3} would feed
        // the same bytes and share a key.
        Value(static_cast<uint64_t>(v.size()));
        if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
    }
    void Mesh(const shapes::TriangleMesh& m) {
        Value(static_cast<uint64_t>(m.vertices.size()));
        // Each vertex goes in as three plain floats, so nothing else its type may hold, padding
        // included, reaches the key.
        for (auto& v : m.vertices) Value(std::array<float, 3>{v.x, v.y, v.z});
        Array(m.indices);
    }
};

// Rounds up to the next multiple of four: 5 becomes 8, and 8 stays 8.
size_t Align4(size_t n) {
    return (n + 3) & ~size_t{3};
}

// What Detour reads of a tile, from the counts in its header; Detour itself trusts them.
bool TileFits(const unsigned char* data, size_t size, std::string& why) {
    if (size < sizeof(dtMeshHeader)) {
        why = "a tile shorter than its header";
        return false;
    }
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        why = "a tile that is not Detour's";
        return false;
    }
    // A negative count would turn into a huge size below, and the upper limit of 16,777,216 keeps
    // the products well inside a 64-bit size.
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) {
            why = "a tile with impossible counts";
            return false;
        }
    auto n = [](int c) { return static_cast<size_t>(c); };
    // The sections in the order Detour lays them out in a tile, each rounded up by itself. A tile
    // of 5 vertices and 3 detail triangles, for instance, needs 60 and 12 bytes for those two.
    // Longer data than needed passes; shorter is refused.
    const size_t need =
        Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * n(h.vertCount)) +
        Align4(sizeof(dtPoly) * n(h.polyCount)) + Align4(sizeof(dtLink) * n(h.maxLinkCount)) +
        Align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) +
        Align4(sizeof(float) * 3 * n(h.detailVertCount)) + Align4(4 * n(h.detailTriCount)) +
        Align4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
        Align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
    if (need > size) {
        why = "a tile that holds less than its header says";
        return false;
    }
    return true;
}

// Reads a value off the payload, or says it ran out.
struct Reader {
    const unsigned char* p;
    const unsigned char* end;
    template <class T>
    bool Value(T& out) {
        // Compares what is left instead of moving the pointer first, so no pointer past the buffer
        // is ever formed. A read that fails leaves both `p` and `out` as they were.
        if (static_cast<size_t>(end - p) < sizeof(T)) return false;
        std::memcpy(&out, p, sizeof(T));
        p += sizeof(T);
        return true;
    }
};

void Unusable(const std::string& file, const char* state, const std::string& why) {
    Debug::Log("Navigation mesh: the kept mesh " + file + " is " + state + " (" + why +
               "); building it again");
}

// Keeps the newest kKept meshes; a file in use elsewhere going is fine, it is only a cache.
void Prune(const std::string& dir) {
    // With an error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == kExtension && e.is_regular_file(ec))
            files.emplace_back(e.last_write_time(ec), e.path());
    if (files.size() <= kKept) return;
    // Newest first, so with 50 files those at 48 and 49 are the oldest and go. Load renews a
    // file's time, which makes this the order of last use.
    std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t i = kKept; i < files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace

std::string NavMeshCache::Key::Hex() const {
    // Two halves of 16 digits and the terminator. Zero padding keeps every name 32 digits long,
    // the high half in front.
    char out[33];
    std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    return out;
}

void NavMeshCache::SetDirectory(const std::string& dir) {
    std::lock_guard lock(g_dirMutex);
    g_dir = dir;
}

std::string NavMeshCache::Directory() {
    std::lock_guard lock(g_dirMutex);
    return g_dir;
}

NavMeshCache::Key NavMeshCache::KeyOf(const NavGeometry& g, const NavMeshBuildSettings& s) {
    Hasher h;
    h.Value(kBuildRevision);
    h.Value(DT_NAVMESH_VERSION);
    // The sizes stand in for the layout of the structures that a tile's bytes are read as; the
    // pointer size parts 32-bit from 64-bit builds.
    h.Value(std::array<uint32_t, 6>{
        static_cast<uint32_t>(sizeof(dtMeshHeader)), static_cast<uint32_t>(sizeof(dtPoly)),
        static_cast<uint32_t>(sizeof(dtLink)), static_cast<uint32_t>(sizeof(dtBVNode)),
        static_cast<uint32_t>(sizeof(dtPolyRef)), static_cast<uint32_t>(sizeof(void*))});
    // A setting that shapes the mesh has to be hashed here, or two different meshes would be filed
    // under one name.
    h.Value(std::array<float, 6>{s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope,
                                 s.cellSize, s.cellHeight});
    h.Value(s.tileSize);
    h.Mesh(g.surfaces);
    // The count separates the solids from what precedes them. Their order counts too: the same
    // solids listed in another order give another key and are built afresh.
    h.Value(static_cast<uint64_t>(g.solids.size()));
    for (auto& solid : g.solids) h.Mesh(solid);
    const XXH128_hash_t d = XXH3_128bits_digest(h.state);
    return {d.low64, d.high64};
}

std::string NavMeshCache::FileFor(const std::string& dir, const Key& key) {
    return (fs::path(dir) / (key.Hex() + kExtension)).string();
}

// The checks run from cheap to costly and each one makes the next possible: the size before the
// header is read, the header before the payload is measured, the checksum before any tile is
// parsed. `settings` is only stored in the mesh, as the key already covers it.
std::shared_ptr<NavMesh> NavMeshCache::Load(const std::string& dir, const Key& key,
                                            const NavMeshBuildSettings& settings) {
    const std::string file = FileFor(dir, key);
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) return nullptr;  // none kept yet
    if (size < sizeof(FileHeader) || size > kLargest) {
        Unusable(file, "damaged", std::to_string(size) + " bytes long");
        return nullptr;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    {
        std::ifstream in(file, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
            Unusable(file, "unreadable", "it could not be read whole");
            return nullptr;
        }
    }
    FileHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
        Unusable(file, "damaged", "not a navigation mesh file");
        return nullptr;
    }
    if (h.format != kFormat) {
        Unusable(file, "out of date",
                 "format " + std::to_string(h.format) + ", not " + std::to_string(kFormat));
        return nullptr;
    }
    // The name alone proves little, since a file can be copied or renamed; the key inside has to
    // agree as well.
    if (Key{h.keyLow, h.keyHigh} != key) {
        Unusable(file, "out of date", "made from other geometry or settings");
        return nullptr;
    }
    // A file of 1000 bytes must announce 952. From here on payloadSize can serve as the length of
    // the buffer behind the header.
    if (h.payloadSize != size - sizeof(FileHeader)) {
        Unusable(file, "damaged",
                 std::to_string(size) + " bytes long where its header says " +
                     std::to_string(h.payloadSize + sizeof(FileHeader)));
        return nullptr;
    }
    const unsigned char* payload = bytes.data() + sizeof(FileHeader);
    if (XXH3_64bits(payload, h.payloadSize) != h.payloadHash) {
        Unusable(file, "damaged", "its contents do not match their checksum");
        return nullptr;
    }

    Reader r{payload, payload + h.payloadSize};
    dtNavMeshParams params;
    // maxTiles is tested for its sign first, because a negative value cast to unsigned would let
    // any tile count through.
    if (!r.Value(params) || params.maxTiles <= 0 ||
        h.tileCount > static_cast<uint32_t>(params.maxTiles)) {
        Unusable(file, "damaged", "its mesh settings do not hold");
        return nullptr;
    }
    std::shared_ptr<NavMesh> mesh(new NavMesh());
    mesh->settings_ = settings;
    mesh->fromCache_ = true;
    mesh->nav_ = dtAllocNavMesh();
    if (!mesh->nav_ || dtStatusFailed(mesh->nav_->init(&params))) {
        Unusable(file, "damaged", "its mesh settings do not hold");
        return nullptr;
    }
    for (uint32_t i = 0; i < h.tileCount; ++i) {
        uint32_t tileSize = 0;
        std::string why;
        // The padding has to be there too: a tile of 101 bytes needs 104 left. That keeps both the
        // copy and the step over the tile inside the payload.
        if (!r.Value(tileSize) || Align4(tileSize) > static_cast<size_t>(r.end - r.p)) {
            Unusable(file, "damaged", "tile " + std::to_string(i) + " runs past the end");
            return nullptr;
        }
        if (!TileFits(r.p, tileSize, why)) {
            Unusable(file, "damaged", why);
            return nullptr;
        }
        // Taken from Detour's allocator because DT_TILE_FREE_DATA makes the mesh release the tile
        // with dtFree later.
        auto* data = static_cast<unsigned char*>(dtAlloc(tileSize, DT_ALLOC_PERM));
        if (!data) {
            Unusable(file, "unreadable", "no memory for its tiles");
            return nullptr;
        }
        std::memcpy(data, r.p, tileSize);
        r.p += Align4(tileSize);
        if (dtStatusFailed(mesh->nav_->addTile(data, static_cast<int>(tileSize), DT_TILE_FREE_DATA,
                                               0, nullptr))) {
            // The mesh owns the data only once addTile has succeeded; after a failure it still
            // belongs to this function.
            dtFree(data);
            Unusable(file, "damaged", "tile " + std::to_string(i) + " does not fit the mesh");
            return nullptr;
        }
    }
    // Bytes left over mean that the tile count and the payload disagree. Finish runs last, when
    // all tiles are in.
    if (r.p != r.end || !mesh->Finish()) {
        Unusable(file, "damaged", "it holds more or less than a mesh");
        return nullptr;
    }
    // Used now: the last to be let go when the folder is trimmed.
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
    return mesh;
}

void NavMeshCache::Save(const std::string& dir, const Key& key, const NavMesh& mesh) {
    const dtNavMesh& nav = mesh.detour();
    std::vector<unsigned char> payload;
    auto put = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        payload.insert(payload.end(), b, b + n);
    };
    put(nav.getParams(), sizeof(dtNavMeshParams));
    uint32_t tiles = 0;
    // Slots of the mesh may be empty, so the tiles written are counted instead of taking the
    // number of slots.
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* t = nav.getTile(i);
        if (!t || !t->header || !t->data || t->dataSize <= 0) continue;
        const auto n = static_cast<uint32_t>(t->dataSize);
        put(&n, sizeof n);
        put(t->data, n);
        payload.resize(payload.size() + (Align4(n) - n), 0);
        ++tiles;
    }
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.tileCount = tiles;
    h.keyLow = key.low;
    h.keyHigh = key.high;
    h.payloadSize = payload.size();
    h.payloadHash = XXH3_64bits(payload.data(), payload.size());

    const std::string file = FileFor(dir, key);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Written aside and renamed over, so a reader (or a crash) never meets half a file.
    std::ostringstream suffix;
    // Threads saving the same key write to different temporary files, and the last rename wins.
    suffix << ".tmp" << std::hash<std::thread::id>{}(std::this_thread::get_id());
    const std::string temp = file + suffix.str();
    bool ok = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(payload.data()),
                  static_cast<std::streamsize>(payload.size()));
        // Closed before it is judged: the last buffered bytes are written here, so a full disk may
        // show only now. An open file could also not be renamed on Windows.
        out.close();
        ok = static_cast<bool>(out);
    }
    if (ok) fs::rename(temp, file, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        Debug::Log("Navigation mesh: could not keep the built mesh in " + file);
        return;
    }
    Prune(dir);
}

}  // namespace bb
