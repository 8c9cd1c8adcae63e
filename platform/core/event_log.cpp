/*
 * Keeps a bounded list of events for the whole process, with one mutex over the list and the trace
 * flag. Record stamps an event with the current time and frame, and All hands out a copy, so a
 * reader never walks the list while another thread appends.
 */
#include "platform/core/event_log.h"

#include <mutex>

#include "platform/core/fresh_start.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace bb {
namespace {
struct EventState {
    std::mutex mutex;
    std::deque<EventRecord> events;
    bool trace = false;
};
EventState& State() {
    static EventState s;
    return s;
}
}  // namespace

void EventLog::Record(std::string_view kind, std::string details) {
    EventRecord e{Time::unscaledTime, Time::frameCount, std::string(kind), std::move(details)};
    auto& s = State();
    bool trace;
    {
        // The trace flag is read under the same lock as the append, so the log call further down
        // touches no shared state.
        std::lock_guard lock(s.mutex);
        trace = s.trace;
        s.events.push_back(e);
        // With kKept at 10000, the 10001st event pushes out the first.
        if (s.events.size() > kKept) s.events.pop_front();
    }
    // Outside the lock: the log's own sink may be anything.
    if (trace) Debug::Log(Format(e));
}

std::deque<EventRecord> EventLog::All() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.events;
}

void EventLog::SetTrace(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.trace = on;
}

void EventLog::Clear() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.events.clear();
}

std::string EventLog::Format(const EventRecord& e) {
    return "event " + e.kind + ": " + e.details;
}

namespace {
[[maybe_unused]] const bool kFresh = AddServiceReset([](const FreshStart&) {
    EventLog::Clear();
    EventLog::SetTrace(false);
});
}  // namespace

}  // namespace bb
