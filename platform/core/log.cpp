#include "platform/core/log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <deque>

#include "platform/core/time.h"

namespace bb {
namespace {
struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    Debug::Sink sink;
    bool echo = false;
};
LogState& State() {
    static LogState s;
    return s;
}

// A ring of the last lines as printed, in static storage so a signal handler can read it
// without a lock or an allocation.
constexpr size_t kRecentBytes = 8192;
char g_recent[kRecentBytes];
std::atomic<size_t> g_recentTotal{0};  // bytes ever put in; the ring holds the last of them

void KeepRecent(const std::string& text) {
    size_t total = g_recentTotal.load(std::memory_order_relaxed);
    for (char c : text) g_recent[total++ % kRecentBytes] = c;
    g_recent[total++ % kRecentBytes] = '\n';
    g_recentTotal.store(total, std::memory_order_release);
}

void WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w <= 0) return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}
}  // namespace

void Debug::Log(std::string_view text) {
    // Real time since the start, like the runner's script times: it keeps moving while the
    // game is paused, so a paused run can still be followed.
    LogLine line{Time::unscaledTime, Time::frameCount, std::string(text)};
    auto& s = State();
    Sink sink;
    bool echo;
    std::string out = Format(line);
    {
        std::lock_guard lock(s.mutex);
        s.lines.push_back(line);
        if (s.lines.size() > kKept) s.lines.pop_front();
        KeepRecent(out);
        sink = s.sink;
        echo = s.echo;
    }
    if (echo) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (sink) sink(line);
}

void Debug::WriteRecent(int fd) {
    const size_t total = g_recentTotal.load(std::memory_order_acquire);
    if (total <= kRecentBytes) return WriteAll(fd, g_recent, total);
    // The oldest bytes of a full ring start mid-line: begin at the next whole one.
    size_t from = total % kRecentBytes;
    size_t skipped = 0;
    while (skipped < kRecentBytes && g_recent[(from + skipped) % kRecentBytes] != '\n') ++skipped;
    from = (from + skipped + 1) % kRecentBytes;
    const size_t end = total % kRecentBytes;
    if (from <= end) return WriteAll(fd, g_recent + from, end - from);
    WriteAll(fd, g_recent + from, kRecentBytes - from);
    WriteAll(fd, g_recent, end);
}

void Debug::FlushForCrash() {
    // Only when nobody holds the stream: a crash inside a write must not hang on its lock.
    if (ftrylockfile(stdout) != 0) return;
    fflush_unlocked(stdout);
    funlockfile(stdout);
}

void Debug::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Debug::SetEcho(bool toStdout) {
    std::lock_guard lock(State().mutex);
    State().echo = toStdout;
}

std::vector<LogLine> Debug::Lines() {
    std::lock_guard lock(State().mutex);
    return {State().lines.begin(), State().lines.end()};
}

std::vector<std::string> Debug::Texts() {
    std::vector<std::string> out;
    for (auto& l : Lines()) out.push_back(l.text);
    return out;
}

bool Debug::Contains(std::string_view text) {
    return Count(text) > 0;
}

size_t Debug::Count(std::string_view text) {
    std::lock_guard lock(State().mutex);
    size_t n = 0;
    for (auto& l : State().lines)
        if (l.text == text) ++n;
    return n;
}

void Debug::Clear() {
    std::lock_guard lock(State().mutex);
    State().lines.clear();
}

std::string Debug::Format(const LogLine& line) {
    char head[64];
    std::snprintf(head, sizeof head, "[t=%.3f f=%lld] ", line.time, line.frame);
    return head + line.text;
}

}  // namespace bb
