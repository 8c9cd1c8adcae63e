// What a big scene file costs before the game can show it: reading the JSON and building the
// objects. Both must grow with the file, not faster: a level designer's file of 100,000 objects
// has to load in well under a second, and a file too big to accept has to be refused quickly.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/json.h"
#include "platform/scene/scene_file.h"

namespace {

// A scene of `n` root objects, each with a name and a transform, as an editor writes them.
std::string SceneText(long n, bool empty) {
    std::string s = R"({ "scene": "Big", "objects": [)";
    s.reserve(static_cast<size_t>(n) * 90);
    for (long i = 0; i < n; ++i) {
        if (i) s += ",";
        if (empty) {
            s += "{}";
            continue;
        }
        const std::string x = std::to_string(i % 1000);
        s += R"({ "name": "Box)" + std::to_string(i) + R"(", "transform": { "position": [)" + x +
             R"(, 0, 1.5], "scale": [1, 2, 1] } })";
    }
    return s + "] }";
}

struct TempScene {
    std::string dir = "/tmp/bb_bench_scene_XXXXXX";
    std::string file;
    TempScene(long n, bool empty) {
        if (!mkdtemp(dir.data())) return;
        file = dir + "/Big.json";
        std::ofstream(file) << SceneText(n, empty);
    }
    ~TempScene() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Reading alone: the parse and the depth bound.
void BM_Read(benchmark::State& state) {
    TempScene t(state.range(0), false);
    for (auto _ : state) {
        bb::Json j;
        bb::LoadIssue issue;
        if (!bb::ReadJsonFile(t.file, bb::FileLimits{}, j, issue)) state.SkipWithError("unread");
        benchmark::DoNotOptimize(j);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Read)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading and building the scene, as a scene load does before the engine adopts it.
void BM_ReadAndBuild(benchmark::State& state) {
    TempScene t(state.range(0), false);
    bb::Registry::Finalize();
    for (auto _ : state) {
        bb::Json j;
        bb::LoadIssue issue;
        if (!bb::ReadJsonFile(t.file, bb::FileLimits{}, j, issue)) state.SkipWithError("unread");
        bb::TemplateCache templates(t.dir);
        bb::SceneBuilder b(t.file, templates);
        auto scene = b.BuildScene(j);
        if (!scene) state.SkipWithError("not built");
        benchmark::DoNotOptimize(scene);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadAndBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A file one object over the limit: read, counted and refused.
void BM_RefuseTooMany(benchmark::State& state) {
    const long n = static_cast<long>(bb::FileLimits{}.maxObjects) + 1;
    TempScene t(n, true);
    bb::Registry::Finalize();
    for (auto _ : state) {
        bb::Json j;
        bb::LoadIssue issue;
        bool refused = !bb::ReadJsonFile(t.file, bb::FileLimits{}, j, issue);
        if (!refused) {
            bb::TemplateCache templates(t.dir);
            bb::SceneBuilder b(t.file, templates);
            refused = !b.BuildScene(j);
        }
        if (!refused) state.SkipWithError("accepted");
    }
}
BENCHMARK(BM_RefuseTooMany)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
