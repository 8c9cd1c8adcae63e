// How long the game stalls on one save. Every SetInt is a commit synced to disk, so the number
// that matters is the slow tail, not the mean: p99 is what a player feels as a hitch when a
// checkpoint is written mid-level.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace {

// range(0): how many distinct keys the writes cycle through. 1 rewrites one row (an options
// toggle); a large count keeps inserting new rows (per-level records) and grows the b-tree.
void BM_SetInt(benchmark::State& state) {
    std::string dir = "/tmp/bb_bench_store_XXXXXX";
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot make a temp folder");
        return;
    }
    {
        bb::SettingsStore store(dir);
        if (!store.persistent()) state.SkipWithError("store fell back to memory");
        std::vector<std::string> keys;
        for (int k = 0; k < state.range(0); ++k) keys.push_back("level/" + std::to_string(k));

        std::vector<double> micros;
        micros.reserve(1 << 16);
        size_t i = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            store.SetInt(keys[i % keys.size()], static_cast<int>(i));
            auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            ++i;
        }
        if (!micros.empty()) {
            std::sort(micros.begin(), micros.end());
            auto at = [&](double q) {
                return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
            };
            state.counters["p50_us"] = at(0.50);
            state.counters["p99_us"] = at(0.99);
            state.counters["max_us"] = micros.back();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
// Real time: a synced write mostly waits on the disk, so CPU time would stretch the run.
BENCHMARK(BM_SetInt)
    ->Arg(1)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
