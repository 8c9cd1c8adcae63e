// Frames per second of the game's window, offscreen at 1280x720 on the software renderer
// (LP_NUM_THREADS=2 unless set): scene "1" on every level there is and the front-end scenes,
// each the median of a few runs of `brumbolt --bench-frames`, against the frame budget, with the
// processor time a frame took on all threads (steadier than the wall clock on a shared machine).
//
//   bench_window_fps [--frames N] [--runs R] [--scene NAME[:LEVEL]]... [--program PATH]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/window_run.h"

namespace {
struct Case {
    std::string scene;
    int level;    // the stored level choice (only scene "1" reads it)
    double goal;  // frames per second
};
}  // namespace

int main(int argc, char** argv) {
    using namespace bb::bench;
    long frames = 600;
    int runs = 3;
    std::vector<Case> cases;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--program"))
            g_program = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames"))
            frames = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--scene")) {
            std::string s = argv[i + 1];
            const auto colon = s.find(':');
            const int level = colon == std::string::npos ? 1 : std::atoi(s.c_str() + colon + 1);
            s = s.substr(0, colon);
            cases.push_back({s, level, s == "1" ? 60.0 : 120.0});
        } else {
            std::fprintf(stderr, "bench_window_fps: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (argc % 2 == 0 || frames < 1 || runs < 1) {
        std::fprintf(stderr,
                     "usage: bench_window_fps [--frames N] [--runs R] [--scene NAME[:LEVEL]]... "
                     "[--program PATH]\n");
        return 2;
    }
    if (cases.empty()) {
        // Every level that exists: their files are numbered from 1 without a gap.
        for (int level = 1;
             std::filesystem::exists(std::string(BB_SOURCE_DIR) + "/assets/templates/levels/level" +
                                     std::to_string(level) + ".json");
             ++level)
            cases.push_back({"1", level, 60});
        cases.insert(cases.end(),
                     {{"Menu", 1, 120},
                      {"levelselecion", 1, 120},
                      {"select_map", 1, 120},
                      {"characterselection", 1, 120},
                      // The loading screen hands over to scene "1" within a second: its run is
                      // mostly the level's frames, so it has the level's budget.
                      {"Loading", 1, 60}});
    }
    DefaultRendererThreads();
    std::printf("%ld frames a run, median of %d, LP_NUM_THREADS=%s\n", frames, runs,
                std::getenv("LP_NUM_THREADS"));
    int below = 0;
    for (const Case& c : cases) {
        const std::string data = DataFolderFor(c.level);
        std::vector<double> fps, cpuMs;
        for (int r = 0; r < runs; ++r) {
            Child game;
            std::string output;
            if (!game.Start({"--bench-frames", std::to_string(frames), "--scene", c.scene,
                             "--data-dir", data}) ||
                !game.Finish(output)) {
                std::printf("%-20s cannot run:\n%s", c.scene.c_str(), output.c_str());
                return 1;
            }
            if (auto f = FramesPerSecond(output, nullptr)) fps.push_back(*f);
            cpuMs.push_back(game.cpuSeconds() * 1000 / static_cast<double>(frames));
        }
        std::filesystem::remove_all(data);
        if (fps.empty()) return 1;
        std::sort(fps.begin(), fps.end());
        const double median = fps[fps.size() / 2];
        std::sort(cpuMs.begin(), cpuMs.end());
        const std::string name =
            c.scene == "1" ? "1 (level " + std::to_string(c.level) + ")" : c.scene;
        std::printf(
            "%-20s %6.1f fps (%.1f to %.1f), %5.2f ms of processor a frame  goal %3.0f  %s\n",
            name.c_str(), median, fps.front(), fps.back(), cpuMs[cpuMs.size() / 2], c.goal,
            median >= c.goal ? "ok" : "BELOW");
        std::fflush(stdout);
        if (median < c.goal) ++below;
    }
    return below ? 1 : 0;
}
