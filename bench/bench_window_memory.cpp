// One long offscreen session of the game's window, watching its resident memory. A driver that
// queues frames nobody waits for grows by megabytes a second; a healthy window stays flat once
// the first minute has loaded and warmed everything. Reports the resident memory at the end of
// each minute, the peak, and whether every minute after the first stays within 10 % of it.
//
//   bench_window_memory [--minutes M] [--scene NAME] [--level N] [--program PATH]
//
// M may be a fraction (0.5); the default is 10 minutes of scene "1" on level 1.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/window_run.h"

int main(int argc, char** argv) {
    using namespace bb::bench;
    double minutes = 10;
    std::string scene = "1";
    int level = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--program"))
            g_program = argv[i + 1];
        else if (!std::strcmp(argv[i], "--minutes"))
            minutes = std::strtod(argv[i + 1], nullptr);
        else if (!std::strcmp(argv[i], "--scene"))
            scene = argv[i + 1];
        else if (!std::strcmp(argv[i], "--level"))
            level = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "bench_window_memory: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (argc % 2 == 0 || !(minutes > 0) || level < 1) {
        std::fprintf(stderr,
                     "usage: bench_window_memory [--minutes M] [--scene NAME] [--level N] "
                     "[--program PATH]\n");
        return 2;
    }
    DefaultRendererThreads();
    const std::string data = DataFolderFor(level);
    Child game;
    if (!game.Start({"--bench-frames", "1000000000", "--scene", scene, "--data-dir", data})) {
        std::fprintf(stderr, "bench_window_memory: cannot start %s\n", g_program.c_str());
        return 1;
    }
    std::printf("scene %s, level %d, %.1f minutes offscreen at LP_NUM_THREADS=%s\n", scene.c_str(),
                level, minutes, std::getenv("LP_NUM_THREADS"));
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto length = std::chrono::duration<double>(minutes * 60);
    std::vector<double> endOfMinute;  // resident MB at the end of each whole minute
    double peak = 0, afterFirst = 0, current = 0;
    bool ended = false;
    for (auto next = start; Clock::now() - start < length;) {
        next += std::chrono::milliseconds(250);
        std::this_thread::sleep_until(next);
        auto mem = game.Memory();
        if (!mem) {
            ended = true;
            break;
        }
        current = mem->first;
        peak = std::max(peak, mem->second);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed >= 60) afterFirst = std::max(afterFirst, current);
        if (elapsed >= 60.0 * (endOfMinute.size() + 1)) {
            endOfMinute.push_back(current);
            std::printf("minute %zu: %.1f MB resident\n", endOfMinute.size(), current);
            std::fflush(stdout);
        }
    }
    if (!ended) game.Interrupt();
    std::string output, line;
    game.Finish(output);
    std::filesystem::remove_all(data);
    if (ended) {
        std::printf("the game ended early:\n%s", output.c_str());
        return 1;
    }
    if (FramesPerSecond(output, &line)) std::printf("%s\n", line.c_str());
    std::printf("resident at the end %.1f MB, peak %.1f MB\n", current, peak);
    if (endOfMinute.empty()) {
        std::printf("shorter than a minute: no steady state to judge\n");
        return 0;
    }
    const double base = endOfMinute.front();
    const double growth = (afterFirst - base) / base * 100;
    const bool flat = afterFirst <= base * 1.10;
    std::printf(
        "after the first minute: highest %.1f MB, %+.1f %% of the first minute's %.1f MB: %s\n",
        afterFirst, growth, base, flat ? "flat" : "GROWING");
    return flat ? 0 : 1;
}
