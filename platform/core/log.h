#pragma once
// The developer log: fixed texts that nothing in the game reads. The latest lines (kKept of
// them) are also kept in memory so tests can read back what the game said, and each line
// carries the frame it was written in so a run can be followed in time. Echoed lines go into
// standard output's buffer without a flush each; it is flushed at exit and by the crash report.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

struct LogLine {
    double time = 0;
    long long frame = 0;
    std::string text;
};

class Debug {
  public:
    static constexpr size_t kKept = 20000;
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text) { Log(text); }
    static void LogError(std::string_view text) { Log(text); }

    // Where lines go besides memory; the headless runner prints them, tests usually do not.
    using Sink = std::function<void(const LogLine&)>;
    static void SetSink(Sink sink);
    static void SetEcho(bool toStdout);

    static std::vector<LogLine> Lines();
    static std::vector<std::string> Texts();
    static bool Contains(std::string_view text);
    static size_t Count(std::string_view text);
    static void Clear();

    // The last few kilobytes of the log as printed, written to `fd` with write() alone: safe
    // inside a signal handler, for the crash report. Lines being written at that moment may
    // come out torn.
    static void WriteRecent(int fd);
    // Flushes the echo's buffer from a crash handler, unless the crash came while the stream
    // was being written (its lock is held): then the buffer is lost rather than the handler hung.
    static void FlushForCrash();

    // `[t=12.345 f=741] text`, the form the headless runner prints.
    static std::string Format(const LogLine& line);
};

}  // namespace bb
