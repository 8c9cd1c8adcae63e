// Loading the game's level scene "1" the way the game does it: read the file, build it with its
// templates, run the build steps (navigation mesh) and adopt it into the engine. The first load
// of a run parses and checks every template it places; a retry finds them in the cache. With
// walkers the level also needs its navigation mesh: built at every load when none is kept, read
// back from the data folder once one is.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_cache.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

namespace bb {
namespace {

// The source tree's assets, or another folder (an older checkout's) to compare against.
std::string Assets() {
    const char* dir = std::getenv("BB_BENCH_ASSETS");
    return dir && *dir ? dir : std::string(BB_SOURCE_DIR) + "/assets";
}

// The level content switch reads the chosen level from the store: give it one of its own.
struct Store {
    std::string dir = "/tmp/bb_bench_level_XXXXXX";
    bool ok = false;
    Store() {
        ok = mkdtemp(dir.data()) != nullptr;
        if (!ok) return;
        PlayerPrefs::Open(dir);
        PlayerPrefs::SetInt("openlevel", 3);
        PlayerPrefs::SetInt("key", 1);
    }
    ~Store() {
        PlayerPrefs::Close();
        if (ok) std::filesystem::remove_all(dir);
    }
};

// A retry: the same scene manager (and so the same template cache) loads the scene again.
void BM_LoadLevelSceneAgain(benchmark::State& state) {
    Store store;
    if (!store.ok) return state.SkipWithError("cannot make a temp folder");
    Engine engine;
    SceneManager scenes(engine, Assets(), false);
    if (!scenes.LoadNow("1")) return state.SkipWithError("scene 1 did not load");
    for (auto _ : state) {
        if (!scenes.LoadNow("1")) return state.SkipWithError("scene 1 did not load");
        Debug::Clear();
    }
}
BENCHMARK(BM_LoadLevelSceneAgain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// The first load of a run, from the loading screen: no template parsed yet.
void BM_LoadLevelSceneFirst(benchmark::State& state) {
    Store store;
    if (!store.ok) return state.SkipWithError("cannot make a temp folder");
    Engine engine;
    for (auto _ : state) {
        SceneManager scenes(engine, Assets(), false);
        if (!scenes.LoadNow("1")) return state.SkipWithError("scene 1 did not load");
        Debug::Clear();
    }
}
BENCHMARK(BM_LoadLevelSceneFirst)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// range(0) = 0: no mesh kept, so each load builds it (as every load did before meshes were
// kept); 1: the mesh kept by an earlier run is read back. The time is the whole load. On the
// shared development machine, medians: 355 ms built (696 ms under `taskset -c 0`), 6 to 8 ms
// read back.
void BM_LoadLevelSceneWithWalkers(benchmark::State& state) {
    Store store;
    if (!store.ok) return state.SkipWithError("cannot make a temp folder");
    const bool kept = state.range(0) != 0;
    NavMeshCache::SetDirectory(kept ? store.dir + "/navmesh" : "");
    Engine engine;
    SceneManager scenes(engine, Assets(), false);
    auto load = [&] {
        if (!scenes.LoadNow("1")) return false;
        auto mesh = NavMesh::Current();  // as the level's first walker asks for it
        Debug::Clear();
        return mesh && mesh->fromCache() == kept;
    };
    load();  // templates parsed, and the mesh kept when it is to be
    for (auto _ : state)
        if (!load()) return state.SkipWithError("scene 1 did not load with its mesh");
    NavMeshCache::SetDirectory("");
}
BENCHMARK(BM_LoadLevelSceneWithWalkers)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace bb

BENCHMARK_MAIN();
