// Per-frame costs of the engine core: hook dispatch, waiting sequences, scene loading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"

namespace bb {
namespace {

struct Ticker : Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Idle : Behaviour {
    int value = 0;
};

struct Sleeper : Behaviour {
    Routine Nap() { co_await Wait(1e9); }
};

// Wakes every `every` seconds for ever.
struct Waker : Behaviour {
    long long woken = 0;
    Routine Loop(double every) {
        for (;;) {
            co_await Wait(every);
            ++woken;
        }
    }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

struct BenchA : Behaviour {
    int count = 0;
    float speed = 1;
    std::string label;
    Ref<GameObject> target;
};
struct BenchB : Behaviour {
    Vector3 offset{0, 0, 0};
    bool flag = false;
};
struct BenchC : Behaviour {
    std::vector<float> values;
    Color tint;
};
BB_REGISTER(BenchA, "BenchA") {
    type.Field("count", &BenchA::count);
    type.Field("speed", &BenchA::speed);
    type.Field("label", &BenchA::label);
    type.Field("target", &BenchA::target);
}
BB_REGISTER(BenchB, "BenchB") {
    type.Field("offset", &BenchB::offset);
    type.Field("flag", &BenchB::flag);
}
BB_REGISTER(BenchC, "BenchC") {
    type.Field("values", &BenchC::values);
    type.Field("tint", &BenchC::tint);
}

constexpr int kObjects = 10000;

// The yardstick: a plain loop of virtual calls over the same behaviours.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Engine engine;
    std::vector<Component*> list;
    for (int i = 0; i < kObjects; ++i)
        list.push_back(&GameObject::Create("t")->AddComponent<Ticker>());
    for (auto _ : state) {
        for (Component* c : list) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainVirtualLoop);

// A whole engine frame with 10,000 behaviours that override Update.
void BM_FrameUpdateDispatch(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kObjects; ++i) GameObject::Create("t")->AddComponent<Ticker>();
    engine.Frame();
    for (auto _ : state) engine.Frame();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameUpdateDispatch);

// Behaviours without Update must cost nothing per frame: compare with an empty scene.
void BM_FrameIdleBehaviours(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("i")->AddComponent<Idle>();
    engine.Frame();
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_FrameIdleBehaviours)->Arg(0)->Arg(kObjects);

// The dispatch frame again, with 100,000 sequences waiting and none due.
void BM_FrameWithWaitingSequences(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kObjects; ++i) GameObject::Create("t")->AddComponent<Ticker>();
    auto& s = GameObject::Create("s")->AddComponent<Sleeper>();
    for (int i = 0; i < state.range(0); ++i) s.StartCoroutine(s.Nap());
    engine.Frame();
    for (auto _ : state) engine.Frame();
    state.counters["waiting"] = static_cast<double>(engine.scheduler().routineCount());
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(0)->Arg(100000);

// Dispatch against the plain loop on the very same behaviours, each iteration timing one of each
// back to back, so both see the same memory and the same machine load. `ratio` is the median
// frame over the median loop; an empty engine frame is timed too, to show the fixed cost.
void BM_DispatchAgainstPlainLoop(benchmark::State& state) {
    Engine engine;
    std::vector<Component*> list;
    for (int i = 0; i < kObjects; ++i)
        list.push_back(&GameObject::Create("t")->AddComponent<Ticker>());
    engine.Frame();
    std::vector<double> frames, loops;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame();
        frames.push_back(Seconds(t0));
        t0 = std::chrono::steady_clock::now();
        for (Component* c : list) c->Update();
        benchmark::ClobberMemory();
        loops.push_back(Seconds(t0));
    }
    const double f = Median(frames), l = Median(loops);
    state.counters["frame_us"] = f * 1e6;
    state.counters["loop_us"] = l * 1e6;
    state.counters["ratio"] = l > 0 ? f / l : 0;
}
BENCHMARK(BM_DispatchAgainstPlainLoop)->Iterations(3000);

// The dispatch frame on one engine with and without 100,000 sequences waiting (none due),
// in alternating rounds: `added_us` is what the waiting sequences add to the median frame.
void BM_WaitingSequencesOnOneEngine(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kObjects; ++i) GameObject::Create("t")->AddComponent<Ticker>();
    auto& s = GameObject::Create("s")->AddComponent<Sleeper>();
    engine.Frame();
    std::vector<double> without, with;
    int round = 0;
    for (auto _ : state) {
        const bool waiting = round++ % 2 == 1;
        state.PauseTiming();
        if (waiting)
            for (int i = 0; i < 100000; ++i) s.StartCoroutine(s.Nap());
        state.ResumeTiming();
        for (int f = 0; f < 50; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.Frame();
            (waiting ? with : without).push_back(Seconds(t0));
        }
        state.PauseTiming();
        s.StopAllCoroutines();
        state.ResumeTiming();
    }
    state.counters["without_us"] = Median(without) * 1e6;
    state.counters["with_us"] = Median(with) * 1e6;
    state.counters["added_us"] = (Median(with) - Median(without)) * 1e6;
}
BENCHMARK(BM_WaitingSequencesOnOneEngine)->Iterations(20)->Unit(benchmark::kMillisecond);

// What one due Wait costs to resume, alone: `range(0)` sequences all due at every resumption
// point, each going straight back to waiting. Time per item is the cost of one resume (heap
// pop, finding the sequence, the step, the new wait).
void BM_ResumeDueWait(benchmark::State& state) {
    Engine engine;
    auto& w = GameObject::Create("w")->AddComponent<Waker>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) w.StartCoroutine(w.Loop(0.5));
    Scheduler& scheduler = engine.scheduler();
    for (auto _ : state) {
        Time::time += 1;
        ++Time::frameCount;
        scheduler.RunDue();
    }
    state.SetItemsProcessed(state.iterations() * n);
    // Shown with SI prefixes: "60n" is 60 ns a resume.
    state.counters["per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(w.woken);
}
BENCHMARK(BM_ResumeDueWait)->Arg(1000)->Arg(10000);

// Ending every sequence of one component at once.
void BM_StopAllCoroutines(benchmark::State& state) {
    Engine engine;
    auto& s = GameObject::Create("s")->AddComponent<Sleeper>();
    for (auto _ : state) {
        state.PauseTiming();
        for (int64_t i = 0; i < state.range(0); ++i) s.StartCoroutine(s.Nap());
        state.ResumeTiming();
        s.StopAllCoroutines();
    }
    if (engine.scheduler().routineCount() != 0) state.SkipWithError("sequences left running");
}
BENCHMARK(BM_StopAllCoroutines)
    ->Arg(10000)
    ->Arg(30000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

std::string GeneratedScene(int objects) {
    Json list = Json::array();
    for (int i = 0; i < objects; ++i) {
        list.push_back(
            Json{{"id", "o" + std::to_string(i)},
                 {"name", "Object " + std::to_string(i)},
                 {"transform", {{"position", {i, 0, -i}}, {"rotation", {0, i % 360, 0}}}},
                 {"components",
                  {{{"type", "BenchA"},
                    {"fields",
                     {{"count", i},
                      {"speed", 2.5},
                      {"label", "crate"},
                      {"target", {{"ref", "o" + std::to_string((i + 1) % objects)}}}}}},
                   {{"type", "BenchB"}, {"fields", {{"offset", {1, 2, 3}}, {"flag", true}}}},
                   {{"type", "BenchC"},
                    {"fields", {{"values", {1, 2, 3, 4}}, {"tint", {1, 0.5, 0.2, 1}}}}}}}});
    }
    return Json{{"scene", "Generated"}, {"objects", list}}.dump();
}

// Parse and build a scene file of 5,000 objects with 3 components each (what a load does off
// the main thread).
void BM_LoadGeneratedScene(benchmark::State& state) {
    Engine engine;
    const std::string text = GeneratedScene(5000);
    TemplateCache templates(".");
    for (auto _ : state) {
        SceneBuilder b("generated.json", templates);
        auto scene = b.BuildScene(Json::parse(text));
        if (!scene) state.SkipWithError("the generated scene did not load");
        benchmark::DoNotOptimize(scene);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadGeneratedScene)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Adopting it into the engine (Awake, OnEnable, tag index), the main-thread part.
void BM_ActivateGeneratedScene(benchmark::State& state) {
    Engine engine;
    const std::string text = GeneratedScene(5000);
    TemplateCache templates(".");
    for (auto _ : state) {
        state.PauseTiming();
        SceneBuilder b("generated.json", templates);
        auto scene = b.BuildScene(Json::parse(text));
        state.ResumeTiming();
        engine.ReplaceScene(std::move(scene));
    }
}
BENCHMARK(BM_ActivateGeneratedScene)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace bb

BENCHMARK_MAIN();
