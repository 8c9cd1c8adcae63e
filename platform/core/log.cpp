#include "platform/core/log.h"

#include <csignal>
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

// A crash must not take the last lines of the run with it: flush, then die as the signal
// would have.
void FlushAndDie(int sig) {
    std::fflush(stdout);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
void FlushOnCrash() {
    static const bool installed = [] {
        for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, FlushAndDie);
        return true;
    }();
    (void)installed;
}
}  // namespace

void Debug::Log(std::string_view text) {
    // Real time since the start, like the runner's script times: it keeps moving while the
    // game is paused, so a paused run can still be followed.
    LogLine line{Time::unscaledTime, Time::frameCount, std::string(text)};
    auto& s = State();
    Sink sink;
    bool echo;
    {
        std::lock_guard lock(s.mutex);
        s.lines.push_back(line);
        if (s.lines.size() > kKept) s.lines.pop_front();
        sink = s.sink;
        echo = s.echo;
    }
    if (echo) {
        std::string out = Format(line);
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (sink) sink(line);
}

void Debug::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Debug::SetEcho(bool toStdout) {
    if (toStdout) FlushOnCrash();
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
