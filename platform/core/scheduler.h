#pragma once
// Runs timed sequences, delayed calls by name and delayed destroys. Waits on time sit in heaps
// keyed by due time, so a frame with a hundred thousand sequences waiting and none due costs a
// look at the top of each heap, not a scan. Sequences live in slots named by their id (slot and
// generation), so a wait entry finds its sequence without a search, and each component's
// sequences form a list through their slots, so ending one costs the same however many there are.
#include <array>
#include <deque>
#include <functional>
#include <memory>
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
    void StopOwned(const Component& owner, uint64_t id);  // only if that component owns it
    void StopAllOf(Component& owner);
    bool IsRunning(uint64_t id) const { return At(id) != nullptr; }
    size_t routineCount() const { return live_; }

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
    static constexpr uint32_t kNil = UINT32_MAX;
    struct Record {
        RoutineHandle h;
        Component* owner = nullptr;
        uint32_t generation = 1;  // bumped when the slot is freed: old ids find nothing
        uint32_t token = 0;       // bumped on every resume: stale wait entries are skipped
        uint32_t prev = kNil, next = kNil;  // the owner's other sequences
        bool live = false;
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
        int32_t frame;  // frame it was set in (low bits): never due in that same frame
        Kind kind;
        bool Before(const Timer& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    // Timers in (due, seq) order. Most waits come in a few lengths, and waits of one length
    // started one after another fall due in the order they were started, so each length gets
    // a first-in first-out lane and a due wait is one compare per lane away. Whatever does not
    // fit a lane (a ninth length, a due earlier than its lane's last) goes to a four-way heap.
    class Heap {
      public:
        bool empty() const { return size_ == 0; }
        void push(const Timer& t, double span);
        // Takes the first timer if it is due by `now`.
        bool PopDue(double now, Timer& out);
        // Whether any timer, in no particular order, satisfies `pred`.
        template <class F>
        bool Any(F&& pred) const {
            for (const Lane& l : lanes_)
                for (const Timer& t : l.q)
                    if (pred(t)) return true;
            for (const Timer& t : v_)
                if (pred(t)) return true;
            return false;
        }

      private:
        static constexpr int kLanes = 8;
        struct Lane {
            double span = 0;
            std::deque<Timer> q;
        };
        void HeapPush(const Timer& t);
        void HeapPop();
        std::array<Lane, kLanes> lanes_;
        std::vector<Timer> v_;
        size_t size_ = 0;
    };
    Timer MakeTimer(double due, uint64_t id, uint32_t token, long long frame, Kind kind) {
        return {due, seq_++, id, token, static_cast<int32_t>(frame), kind};
    }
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

    static uint64_t IdOf(uint32_t slot, uint32_t generation) {
        return (static_cast<uint64_t>(generation) << 32) | slot;
    }
    const Record* At(uint64_t id) const {
        const uint32_t slot = static_cast<uint32_t>(id);
        if (slot >= records_.size()) return nullptr;
        const Record& r = records_[slot];
        return r.live && r.generation == static_cast<uint32_t>(id >> 32) ? &r : nullptr;
    }
    Record* Find(uint64_t id) { return const_cast<Record*>(At(id)); }
    void Resume(uint64_t id);
    void Finish(uint64_t id);
    void DrainReady();
    void RunHeap(Heap& heap, double now);
    void Fire(const Timer& t);
    void FireInvoke(const Timer& t);
    void RunList(std::vector<Pending>& list, bool sameFrame);
    void Report(Component* owner, std::exception_ptr e, const char* what);

    std::vector<Record> records_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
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
