// The physics step of a busy level: 200 bodies tumbling over a floor through 50 trigger
// volumes, with behaviours listening to every trigger event. Reported per fixed step: the
// mean (Google Benchmark's time) and the median of every step timed alone (median_ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace bb {
namespace {

struct Listener : Behaviour {
    int heard = 0;
    void OnTriggerEnter(Collider&) override { ++heard; }
    void OnTriggerStay(Collider&) override { ++heard; }
    void OnTriggerExit(Collider&) override { ++heard; }
};

struct Level {
    Engine engine;
    std::vector<Rigidbody*> bodies;
    std::mt19937 random{7};

    Level(int bodyCount, int volumes) {
        Debug::SetEcho(false);
        auto floor = GameObject::Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>().size = {60, 1, 60};
        // Walls keep the bodies on the floor.
        for (int i = 0; i < 4; ++i) {
            auto wall = GameObject::Create("Wall");
            const float s = i < 2 ? 1.0f : -1.0f;
            wall->transform().SetPosition(i % 2 ? Vector3(30 * s, 2, 0) : Vector3(0, 2, 30 * s));
            wall->AddComponent<BoxCollider>().size = i % 2 ? Vector3(1, 4, 60) : Vector3(60, 4, 1);
        }
        std::uniform_real_distribution<float> spot(-25, 25);
        for (int i = 0; i < volumes; ++i) {
            auto v = GameObject::Create("Volume");
            v->transform().SetPosition({spot(random), 1, spot(random)});
            auto& box = v->AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {4, 2, 4};
            v->AddComponent<Listener>();
        }
        for (int i = 0; i < bodyCount; ++i) {
            auto b = GameObject::Create("Body");
            b->transform().SetPosition({spot(random), 1 + static_cast<float>(i % 5), spot(random)});
            if (i % 2)
                b->AddComponent<SphereCollider>().radius = 0.4f;
            else
                b->AddComponent<BoxCollider>().size = {0.7f, 0.7f, 0.7f};
            bodies.push_back(&b->AddComponent<Rigidbody>());
        }
    }
    // New pushes now and then, so the bodies keep rolling through the volumes.
    void Stir() {
        std::uniform_real_distribution<float> speed(-6, 6);
        for (auto* b : bodies) b->velocity = {speed(random), 2, speed(random)};
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_PhysicsFixedStep(benchmark::State& state) {
    Level level(200, 50);
    PhysicsWorld& world = PhysicsWorld::Get();
    level.Stir();
    for (int i = 0; i < 50; ++i) world.FixedStep(0.02);
    std::vector<double> steps;
    size_t pairs = 0;
    int n = 0;
    for (auto _ : state) {
        if (++n % 100 == 0) level.Stir();
        const auto t0 = std::chrono::steady_clock::now();
        world.FixedStep(0.02);
        steps.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        pairs += world.triggerPairCount();
    }
    state.counters["median_ms"] = Median(steps);
    state.counters["trigger_pairs"] =
        static_cast<double>(pairs) / static_cast<double>(std::max(n, 1));
}
BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMillisecond)->Iterations(2000);

// The same level once everything has come to rest: what a quiet moment of a level costs.
void BM_PhysicsFixedStepAtRest(benchmark::State& state) {
    Level level(200, 50);
    PhysicsWorld& world = PhysicsWorld::Get();
    for (int i = 0; i < 400; ++i) world.FixedStep(0.02);
    std::vector<double> steps;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world.FixedStep(0.02);
        steps.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    state.counters["median_ms"] = Median(steps);
}
BENCHMARK(BM_PhysicsFixedStepAtRest)->Unit(benchmark::kMillisecond)->Iterations(2000);

// Ten look-ahead rays a frame into the same level, each seeing the transforms as they are.
void BM_Raycast(benchmark::State& state) {
    Level level(200, 50);
    PhysicsWorld& world = PhysicsWorld::Get();
    for (int i = 0; i < 50; ++i) world.FixedStep(0.02);
    std::uniform_real_distribution<float> spot(-25, 25);
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits +=
            Physics::Raycast({spot(level.random), 0.5f, spot(level.random)}, {1, 0, 0}, 2.0f, hit);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// What static geometry adds to a step: a small level (20 bodies on the floor, 5 volumes) with
// `range(0)` static boxes scattered round it, far from the bodies, as a city's buildings are.
// Compare the median with the 0 row: that difference is what the boxes cost. On the shared
// development machine it was 170 to 280 us for 10,000 boxes and 2.7 to 4.7 ms for 100,000
// while static geometry sat in Bullet's object list; kept to the broadphase, 0 to 5 us and
// 10 to 20 us.
void BM_FixedStepWithStaticColliders(benchmark::State& state) {
    Level level(20, 5);
    std::uniform_real_distribution<float> far(100, 2000);
    std::uniform_int_distribution<int> side(0, 3);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto g = GameObject::Create("Building");
        const float a = far(level.random), b = far(level.random) - 1050;
        const int s = side(level.random);
        g->transform().SetPosition(s == 0   ? Vector3(a, 2, b)
                                   : s == 1 ? Vector3(-a, 2, b)
                                   : s == 2 ? Vector3(b, 2, a)
                                            : Vector3(b, 2, -a));
        g->AddComponent<BoxCollider>().size = {4, 4, 4};
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    level.Stir();
    for (int i = 0; i < 20; ++i) world.FixedStep(0.02);
    std::vector<double> steps;
    int n = 0;
    for (auto _ : state) {
        if (++n % 100 == 0) level.Stir();
        const auto t0 = std::chrono::steady_clock::now();
        world.FixedStep(0.02);
        steps.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    state.counters["median_us"] = Median(steps);
}
BENCHMARK(BM_FixedStepWithStaticColliders)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

// A character-controller sweep and a ray among the same static boxes: queries look only at
// what changed since the last one.
void BM_QueriesWithStaticColliders(benchmark::State& state) {
    Level level(20, 5);
    std::uniform_real_distribution<float> far(100, 2000);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto g = GameObject::Create("Building");
        g->transform().SetPosition({far(level.random), 2, far(level.random)});
        g->AddComponent<BoxCollider>().size = {4, 4, 4};
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.FixedStep(0.02);
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast({0, 0.5f, 0}, {1, 0, 0}, 20.0f, hit);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_QueriesWithStaticColliders)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

}  // namespace
}  // namespace bb

BENCHMARK_MAIN();