// The city's traffic and pedestrians: one engine frame of a 120 m city block with its road
// loop, with and without 20 AI cars on the loop and 40 pedestrians on the pavements, in the
// same run. Each reports the mean (Google Benchmark's time), the median and the 99th
// percentile of the frames timed alone; the difference between the two is what the city life
// costs a frame (AI drivers, car physics, navigation).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <vector>

#include "checkpoints/nm_patrol.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/packages/vehicle_ai_driver.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"

namespace bb {
namespace {

// The steady clock never jumps when the system time is set, so a frame cannot come out negative or
// inflated by a clock change.
double Millis(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The engine is the first member, so it exists before the constructor body creates objects and is
// destroyed after the other members. The fixed seed repeats the same layout in each run.
struct City {
    Engine engine;
    std::mt19937 random{7};
    std::vector<Transform*> loop;

    City() {
        Debug::SetEcho(false);
        auto ground = GameObject::Create("Ground");
        // The slab is 1 m thick, so its centre at -0.5 puts the top at height 0, where the
        // waypoints and pedestrians are placed.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>().size = {120, 1, 120};
        // Four blocks of buildings inside the road loop, pavements round them.
        for (int i = 0; i < 4; ++i) {
            // The low bit of i picks the side in x and the next one the side in z. Centres at 20
            // with a half width of 12 span 8 to 32, clear of the pavement line at 36 and the road
            // at 45.
            auto b = GameObject::Create("Building");
            b->transform().SetPosition({i % 2 ? 20.0f : -20.0f, 5, i / 2 ? 20.0f : -20.0f});
            b->AddComponent<BoxCollider>().size = {24, 10, 24};
        }
        // The corners must stay in order round the loop, because AddLife finds a car's next corner
        // by index.
        for (auto [x, z] : {std::pair{-45, -45}, {45, -45}, {45, 45}, {-45, 45}}) {
            auto w = GameObject::Create("Waypoint");
            w->transform().SetPosition({static_cast<float>(x), 0, static_cast<float>(z)});
            loop.push_back(&w->transform());
        }
    }
    void AddLife() {
        std::vector<Ref<Transform>> points;
        for (int i = 0; i < 20; ++i) {
            auto car = GameObject::Create("Car");
            // Cars are dealt to the four sides in turn, five to a side and 20 m apart from -40 to
            // 40. Car 7 gets side 3 and along -20, so it stands at x -45, z 20.
            const int side = i % 4;
            const float along = -40.0f + 20.0f * static_cast<float>(i / 4);
            const Vector3 at = side == 0   ? Vector3{along, 0.6f, -45}
                               : side == 1 ? Vector3{45, 0.6f, along}
                               : side == 2 ? Vector3{-along, 0.6f, 45}
                                           : Vector3{-45, 0.6f, -along};
            car->transform().SetPosition(at);
            car->transform().SetEulerAngles({0, 90.0f * static_cast<float>(side), 0});
            car->AddComponent<BoxCollider>().size = {2, 1, 4};
            car->AddComponent<Rigidbody>().mass = 1000;
            car->AddComponent<VehicleController>();
            auto& ai = car->AddComponent<VehicleAIDriver>();
            ai.maxSpeed = 12;
            // Starts with the corner at the end of the car's own side and wraps round: side 3
            // visits corners 0, 1, 2, 3.
            for (int k = 0; k < 4; ++k) ai.waypoints.push_back(loop[(side + 1 + k) % 4]);
        }
        std::uniform_real_distribution<float> pave(-36, 36);
        for (int i = 0; i < 8; ++i) {
            auto p = GameObject::Create("PavementPoint");
            // Odd points lie on the edge at x 36 and even ones on the edge at z 36, each with one
            // random coordinate.
            p->transform().SetPosition(
                {i % 2 ? 36.0f : pave(random), 0, i % 2 ? pave(random) : 36.0f});
            points.push_back(&p->transform());
        }
        for (int i = 0; i < 40; ++i) {
            auto p = GameObject::Create("Pedestrian");
            p->SetTag("ped");
            // Braces evaluate left to right, so the draw for the side comes before the draw for z.
            // An extra draw anywhere would shift every later position.
            p->transform().SetPosition({pave(random) > 0 ? 36.0f : -36.0f, 0, pave(random)});
            p->AddComponent<CapsuleCollider>().isTrigger = true;
            p->AddComponent<Rigidbody>().isKinematic = true;
            p->AddComponent<NavMeshAgent>().speed = 1.5f;
            auto& walk = p->AddComponent<brumbolt::NM_Patrol>();
            walk.points = points;
            walk.isRandom = true;
        }
    }
};

void CityFrame(benchmark::State& state, bool life) {
    City city;
    if (life) city.AddLife();
    // Two simulated seconds run untimed, so that start-up work and cars dropping onto the road
    // stay out of the figures.
    for (int i = 0; i < 120; ++i) city.engine.Frame(1.0 / 60);
    std::vector<double> frames;
    // Only the engine frame is inside Millis; the benchmark's own mean also includes reading the
    // clock and storing the result.
    for (auto _ : state) frames.push_back(Millis([&] { city.engine.Frame(1.0 / 60); }));
    std::sort(frames.begin(), frames.end());
    // Sorting makes these plain lookups: with 1200 frames the median is index 600 and the 99th
    // percentile index 1188. At least one frame must have been timed.
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
}

void BM_CityFrameEmpty(benchmark::State& state) {
    CityFrame(state, false);
}
void BM_CityFrame20Cars40Pedestrians(benchmark::State& state) {
    CityFrame(state, true);
}
// A fixed count gives both benchmarks the same 20 simulated seconds, so their percentiles cover
// the same stretch of city time.
BENCHMARK(BM_CityFrameEmpty)->Unit(benchmark::kMillisecond)->Iterations(1200);
BENCHMARK(BM_CityFrame20Cars40Pedestrians)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
}  // namespace bb

BENCHMARK_MAIN();
