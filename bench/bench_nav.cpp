// Navigation costs of a large level: a 100 m × 100 m yard with 200 obstacles. Building its
// mesh (once per scene load, on the loader thread), 50 walkers updating each frame, and a
// whole engine frame of that level with 200 tumbling bodies and 50 trigger volumes besides.
// Each reports the mean (Google Benchmark's time) and the median of every run timed alone
// (median_ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace bb {
namespace {

// Takes a copy because nth_element reorders it; only the middle place is settled, not a full sort.
// An even count gives the upper of the two middle values: {4, 1, 3, 2} has index 2, so 3. No
// samples give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Discards what f returns, so callers hand results out through reference captures. steady_clock
// never runs backwards, so a system clock change cannot distort a sample.
template <class F>
double Millis(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The fixed seed repeats the same draws on every run. Layout, destinations and speeds all pull
// from this one generator, so an added or reordered draw changes everything placed after it.
struct Yard {
    Engine engine;
    std::mt19937 random{11};
    std::vector<NavMeshAgent*> walkers;
    std::vector<Rigidbody*> bodies;

    Yard() {
        Debug::SetEcho(false);
        auto ground = GameObject::Create("Ground");
        // Centre at -0.5 with a height of 1 puts the top at y = 0, the height Somewhere returns.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>().size = {100, 1, 100};
        // The widest obstacle, 4 by 4, reaches about 2.83 from its centre when turned, so 47 +
        // 2.83 still lies within the ground's 50.
        std::uniform_real_distribution<float> spot(-47, 47), size(1, 4), turn(0, 90);
        for (int i = 0; i < 200; ++i) {
            auto o = GameObject::Create("Obstacle");
            const Vector3 s(size(random), size(random) * 0.75f, size(random));
            // Half the height as centre stands the box on the ground: a size draw of 4 gives a
            // height of 3 and a centre at 1.5.
            o->transform().SetPosition({spot(random), s.y / 2, spot(random)});
            o->transform().SetEulerAngles({0, turn(random), 0});
            o->AddComponent<BoxCollider>().size = s;
        }
    }
    Vector3 Somewhere() {
        std::uniform_real_distribution<float> spot(-45, 45);
        return {spot(random), 0, spot(random)};
    }
    void AddWalkers(int n) {
        for (int i = 0; i < n; ++i) {
            auto w = GameObject::Create("Walker");
            w->transform().SetPosition(Somewhere());
            walkers.push_back(&w->AddComponent<NavMeshAgent>());
        }
        engine.Frame();  // they step onto the mesh
        for (auto* w : walkers) w->SetDestination(Somewhere());
    }
    // A walker that has arrived sets off somewhere else, as a patroller would.
    void Patrol() {
        // A walker whose path is still pending is left alone, so its request is not replaced
        // before it is answered.
        for (auto* w : walkers)
            if (!w->pathPending && w->remainingDistance < 0.5f) w->SetDestination(Somewhere());
    }
    void AddPhysics() {
        std::uniform_real_distribution<float> spot(-45, 45), speed(-5, 5);
        for (int i = 0; i < 50; ++i) {
            auto v = GameObject::Create("Volume");
            // Two high and centred at 1, each volume spans y = 0 to 2; the bodies below start at 3
            // with radius 0.4, so they begin above it and fall in.
            v->transform().SetPosition({spot(random), 1, spot(random)});
            auto& box = v->AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {4, 2, 4};
        }
        for (int i = 0; i < 200; ++i) {
            auto b = GameObject::Create("Body");
            b->transform().SetPosition({spot(random), 3, spot(random)});
            b->AddComponent<SphereCollider>().radius = 0.4f;
            auto& rb = b->AddComponent<Rigidbody>();
            rb.velocity = {speed(random), 0, speed(random)};
            bodies.push_back(&rb);
        }
    }
};

void BM_NavMeshBuild100m200Obstacles(benchmark::State& state) {
    Yard yard;
    std::vector<double> runs;
    int polygons = 0;
    for (auto _ : state) {
        // Declared outside the timed call, so freeing the mesh stays out of median_ms, though it
        // still counts in the mean.
        std::shared_ptr<NavMesh> mesh;
        runs.push_back(Millis([&] { mesh = NavMesh::Build(yard.engine.scene()); }));
        polygons = mesh ? mesh->polygonCount() : 0;
    }
    state.counters["median_ms"] = Median(runs);
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild100m200Obstacles)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_NavAgents50(benchmark::State& state) {
    Yard yard;
    yard.AddWalkers(50);
    NavigationSystem& nav = NavigationSystem::Get();
    // Half a simulated second of untimed updates, so the first work on the new destinations is not
    // sampled.
    for (int i = 0; i < 30; ++i) nav.Update(1.0f / 60);
    std::vector<double> frames;
    for (auto _ : state) {
        // Outside Millis: choosing new destinations counts in the mean but not in median_ms.
        yard.Patrol();
        frames.push_back(Millis([&] { nav.Update(1.0f / 60); }));
    }
    state.counters["median_ms"] = Median(frames);
}
BENCHMARK(BM_NavAgents50)->Unit(benchmark::kMillisecond)->Iterations(1200);

// Everything at once, through the engine's own frame: what the level leaves of 16.7 ms.
void BM_LevelFrame(benchmark::State& state) {
    Yard yard;
    yard.AddWalkers(50);
    yard.AddPhysics();
    for (int i = 0; i < 30; ++i) yard.engine.Frame();
    std::vector<double> frames;
    for (auto _ : state) {
        yard.Patrol();
        // The explicit step advances each frame by the same simulated time, however long the
        // machine took over the last one.
        frames.push_back(Millis([&] { yard.engine.Frame(1.0 / 60); }));
    }
    // The p99 index needs full order; Median alone would not. With 1200 frames the index is 1188,
    // leaving 11 samples above it.
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = Median(frames);
    state.counters["p99_ms"] = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
}  // namespace bb

BENCHMARK_MAIN();
