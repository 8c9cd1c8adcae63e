#pragma once
// Runs the game's own program offscreen for the window benchmarks: the drawn frame and the
// memory it keeps are the real program's, driver included, not a copy of its loop.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

extern char** environ;

namespace bb::bench {

// The software renderer on two threads, as a phone's budget is set, unless the caller chose.
inline void DefaultRendererThreads() {
    setenv("LP_NUM_THREADS", "2", /*overwrite=*/0);
}

// A data folder whose stored choice is `level`, so scene "1" opens on that level's content, and
// whose first run's tutorial is seen: otherwise level 1 would be measured as its tutorial page,
// which hides the level.
inline std::string DataFolderFor(int level) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("brumbolt-bench-" + std::to_string(getpid()) + "-" + std::to_string(level));
    std::filesystem::remove_all(dir);
    PlayerPrefs::Open(dir.string());
    PlayerPrefs::SetInt("openlevel", level);
    PlayerPrefs::SetInt("key", level);
    PlayerPrefs::SetInt("p1", 1);
    PlayerPrefs::Close();
    return dir.string();
}

// The program run; `--program PATH` in either benchmark points it at another build, to compare
// before and after side by side.
inline std::string g_program = BB_BRUMBOLT;

class Child {
  public:
    // Starts the program with `args`; its standard output goes to a file (a pipe nobody reads
    // during a long run would fill and stall the game), read back by `Finish`.
    bool Start(const std::vector<std::string>& args) {
        outFile_ = (std::filesystem::temp_directory_path() /
                    ("brumbolt-bench-" + std::to_string(getpid()) + "-" + std::to_string(++runs_) +
                     ".out"))
                       .string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string program = g_program;
        std::vector<std::string> copy = args;
        std::vector<char*> argv{program.data()};
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0;
    }
    pid_t pid() const { return pid_; }

    // Resident and peak resident memory in MB, from the kernel's own count; none once it ended.
    std::optional<std::pair<double, double>> Memory() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        double rss = -1, hwm = -1;
        for (std::string line; std::getline(status, line);) {
            std::istringstream in(line);
            std::string key;
            double kb = 0;
            in >> key >> kb;
            if (key == "VmRSS:") rss = kb / 1024;
            if (key == "VmHWM:") hwm = kb / 1024;
        }
        if (rss < 0 || hwm < 0) return std::nullopt;
        return std::make_pair(rss, hwm);
    }

    // Asks the program to stop as Ctrl-C would; it ends the frame it is in and reports.
    void Interrupt() const { kill(pid_, SIGINT); }

    // Waits for the end; the program's whole standard output, and whether it exited with 0.
    bool Finish(std::string& output) {
        int status = 0;
        rusage usage{};
        wait4(pid_, &status, 0, &usage);
        cpuSeconds_ = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        std::ifstream in(outFile_);
        std::ostringstream text;
        text << in.rdbuf();
        output = text.str();
        std::filesystem::remove(outFile_);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Processor time the program used on all its threads (the renderer's included), known after
    // `Finish`. On a busy machine it says more than the wall clock does.
    double cpuSeconds() const { return cpuSeconds_; }

  private:
    double cpuSeconds_ = 0;
    pid_t pid_ = -1;
    std::string outFile_;
    inline static int runs_ = 0;
};

// The benchmark line `--bench-frames` prints, and its frames per second.
inline std::optional<double> FramesPerSecond(const std::string& output, std::string* line) {
    const auto at = output.find(" frames per second");
    if (at == std::string::npos) return std::nullopt;
    const auto start = output.rfind('\n', at);
    const auto end = output.find('\n', at);
    if (line) *line = output.substr(start == std::string::npos ? 0 : start + 1, end - start - 1);
    const auto colon = output.rfind(": ", at);
    if (colon == std::string::npos) return std::nullopt;
    return std::strtod(output.c_str() + colon + 2, nullptr);
}

}  // namespace bb::bench
