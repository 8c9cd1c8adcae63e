#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/time.h"

namespace bb {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    Debug::Sink sink;
    bool echo = false;
};
LogState& State() {
    static LogState s;
    return s;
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
        sink = s.sink;
        echo = s.echo;
    }
    if (echo) {
        std::string out = Format(line);
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (sink) sink(line);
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
    return State().lines;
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
