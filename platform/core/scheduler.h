#pragma once
// Runs timed sequences, delayed calls by name and delayed destroys. Waits on time sit in heaps
// keyed by due time, so a frame with a hundred thousand sequences waiting and none due costs a
// look at the top of each heap, not a scan.
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace bb {

class Component;

class Scheduler {
  public:
    Scheduler() = default;
    ~Scheduler();
    static Scheduler& Current();

    Coroutine Start(Component& owner, Routine routine);
    void Stop(uint64_t id);
    void StopAllOf(Component& owner);
    bool IsRunning(uint64_t id) const { return records_.count(id) != 0; }
    size_t routineCount() const { return records_.size(); }

    // Called by the waits.
    void WaitGame(uint64_t id, double seconds);
    void WaitReal(uint64_t id, double seconds);
    void WaitNextFrame(uint64_t id);
    void WaitEndOfFrame(uint64_t id);
    void WaitFixed(uint64_t id);
    void WaitUntil(uint64_t id, std::function<bool()> pred);
    bool AwaitChild(uint64_t parent, Routine child);  // false: the child is already over
    bool AwaitOther(uint64_t parent, uint64_t target);

    void Invoke(Component& owner, std::string_view method, double delay, double every);
    void CancelInvokes(const Component& owner, std::string_view method, bool all);
    bool IsInvoking(const Component& owner, std::string_view method) const;

    void DestroyLater(Object& target, double delay);

    // Whether something is still waiting on the clock to act: a sequence's timed wait, a
    // delayed call that fires once, a delayed destroy. Game-time ones count only when
    // `gameTimeRuns` (at time scale 0 they never come due). Repeating calls do not count: they
    // never end. For tools that tell a game that is waiting from one that is stuck.
    bool TimedWaitPending(bool gameTimeRuns) const;

    // The frame's resumption points.
    void RunDue();         // game-time and real-time waits, next-frame, until, delayed calls
    void RunFixed();       // after a fixed step
    void RunEndOfFrame();  // after drawing

    void Clear();  // ends everything without running it (engine shutdown)

  private:
    struct Record {
        RoutineHandle h;
        Component* owner = nullptr;
        uint32_t token = 0;  // bumped on every resume: stale wait entries are skipped
        bool running = false;
        bool stop = false;
        std::vector<std::pair<uint64_t, uint32_t>> waiters;
    };
    enum class Kind : uint8_t { Routine, Invoke, Destroy };
    struct Timer {
        double due;
        uint64_t seq;
        uint64_t id;
        uint32_t token;
        long long frame;  // frame it was set in: never due in that same frame
        Kind kind;
        bool operator>(const Timer& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    using Heap = std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>;
    struct Pending {
        uint64_t id;
        uint32_t token;
        long long frame;
    };
    struct InvokeRec {
        Component* owner;
        RefBase life;
        std::string method;
        double every;
    };
    struct UntilRec {
        uint64_t id;
        uint32_t token;
        long long frame;
        std::function<bool()> pred;
    };

    Record* Find(uint64_t id);
    void Resume(uint64_t id);
    void Finish(uint64_t id);
    void DrainReady();
    void RunHeap(Heap& heap, double now);
    void Fire(const Timer& t);
    void FireInvoke(const Timer& t);
    void RunList(std::vector<Pending>& list);
    void Report(Component* owner, std::exception_ptr e, const char* what);

    std::unordered_map<uint64_t, Record> records_;
    std::unordered_map<uint64_t, InvokeRec> invokes_;
    std::unordered_map<uint64_t, RefBase> destroys_;
    Heap game_, real_;
    std::vector<Pending> nextFrame_, endOfFrame_, fixed_;
    std::vector<UntilRec> until_;
    std::vector<std::pair<uint64_t, uint32_t>> ready_;
    uint64_t nextId_ = 1;
    uint64_t seq_ = 0;
    int depth_ = 0;
};

}  // namespace bb
