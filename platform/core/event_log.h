#pragma once
// What the game asked of the world outside it, in order: sounds played, adverts asked for,
// addresses opened, share requests and clipboard writes. A headless run has no speaker, no
// browser and no advert network, so this list is how a tester sees those requests at all; the
// runner writes it into the dump and, when tracing, as log lines while the run goes.
#include <deque>
#include <string>
#include <string_view>

namespace bb {

struct EventRecord {
    double time = 0;  // real time since the start, as log lines carry it
    long long frame = 0;
    std::string kind;  // "sound", "ad", "url", "share", "clipboard"
    std::string details;
};

class EventLog {
  public:
    // A long run keeps the latest ones only.
    static constexpr size_t kKept = 10000;
    static void Record(std::string_view kind, std::string details);
    static std::deque<EventRecord> All();
    // Each event also becomes a log line ("event sound: ...") from now on.
    static void SetTrace(bool on);
    static void Clear();
    static std::string Format(const EventRecord& e);  // "event KIND: DETAILS"
};

}  // namespace bb
