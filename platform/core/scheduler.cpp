/*
 * Drives coroutines, delayed method calls and delayed destroys from the engine's frame loop. Start
 * puts a coroutine in a slot and runs its first step at once; an awaiter in that step then files
 * an entry with the sequence's id and token in a timer heap or a list. RunDue, RunFixed and
 * RunEndOfFrame take entries out and resume those whose id and token still match, so stopping a
 * sequence does not have to search for its entries. When a sequence ends, Finish frees the slot
 * and queues the sequences awaiting it, which DrainReady resumes once the outermost step has
 * returned. Delayed calls and destroys share the game-time heap with the waits.
 */
#include "platform/core/scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace bb {

Scheduler::~Scheduler() {
    Clear();
}

Scheduler& Scheduler::Current() {
    return Engine::Get().scheduler();
}

// Destroys suspended frames without resuming them, though the destructors of their locals do run.
// Each owner's list head is reset so that a later StopAllOf has nothing to walk, which means
// owners of live sequences must still exist here.
void Scheduler::Clear() {
    for (auto& r : records_)
        if (r.live) {
            if (r.h) r.h.destroy();
            if (r.owner) r.owner->routines_ = kNil;
        }
    records_.clear();
    free_.clear();
    live_ = 0;
    invokes_.clear();
    destroys_.clear();
    game_ = Heap();
    real_ = Heap();
    nextFrame_.clear();
    endOfFrame_.clear();
    fixed_.clear();
    until_.clear();
    ready_.clear();
}

// --- starting, resuming, ending --------------------------------------------------------------

Coroutine Scheduler::Start(Component& owner, Routine routine) {
    if (!routine) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().pendingDestroy() ||
        owner.destroyed()) {
        Debug::Log("Coroutine couldn't be started because the game object '" +
                   owner.gameObject().name() + "' is inactive!");
        return {};
    }
    uint32_t slot;
    // A reused slot had its generation raised when it was freed, so ids from its earlier sequence
    // do not match the new one.
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    // Generation in the high half, slot in the low half: slot 3 in generation 2 gives 2 * 2^32 + 3
    // = 8589934595.
    const uint64_t id = IdOf(slot, r.generation);
    RoutineHandle h = routine.Release();
    // Must be set before the first resume, because the awaiters read the id from the promise.
    h.promise().id = id;
    r.h = h;
    r.owner = &owner;
    r.live = true;
    r.running = r.stop = false;
    // First in its owner's list; StopAllOf walks it.
    r.prev = kNil;
    r.next = owner.routines_;
    if (r.next != kNil) records_[r.next].prev = slot;
    owner.routines_ = slot;
    ++live_;
    // Runs the first step now. It may start other sequences and grow `records_`, so `r` must not
    // be used after this, and the sequence may already be over when its id is returned.
    Resume(id);
    return Coroutine{id};
}

void Scheduler::Resume(uint64_t id) {
    Record* r = Find(id);
    // A sequence in the middle of a step cannot be resumed again from inside that step.
    if (!r || r->running || !r->h || r->h.done()) return;
    r->running = true;
    r->token++;  // whatever it waited on is spent
    // Steps nest when one sequence starts another; the depth tells the outermost from the rest.
    ++depth_;
    r->h.resume();
    --depth_;
    r = &records_[static_cast<uint32_t>(id)];  // the slots may have grown during the step
    r->running = false;
    // A stop asked for during the step takes effect here, even if the step has just set a new
    // wait; that entry goes stale with the generation.
    if (r->h.done() || r->stop) Finish(id);
    if (depth_ == 0) DrainReady();
}

void Scheduler::Finish(uint64_t id) {
    Record* found = Find(id);
    if (!found) return;
    const uint32_t slot = static_cast<uint32_t>(id);
    Record& r = *found;
    Component* owner = r.owner;
    std::exception_ptr error;
    if (r.h) {
        // The exception lives in the promise, which is part of the frame, so it is copied out
        // before the frame is destroyed.
        error = r.h.promise().error;
        r.h.destroy();
        r.h = {};
    }
    // Unlinks through the neighbours' slots, without walking the owner's list.
    if (owner) {
        if (r.prev != kNil)
            records_[r.prev].next = r.next;
        else
            owner->routines_ = r.next;
        if (r.next != kNil) records_[r.next].prev = r.prev;
    }
    // Taken out before the slot is freed, so the next sequence to use it does not inherit them.
    auto waiters = std::move(r.waiters);
    r.waiters.clear();
    r.owner = nullptr;
    r.prev = r.next = kNil;
    r.live = false;
    r.generation++;
    free_.push_back(slot);
    --live_;
    if (error) Report(owner, error, "a timed sequence");
    // Waiters are queued, not resumed here, and they wake whether this sequence finished, failed
    // or was stopped. After a stop from outside a step they stay queued until the next drain, at
    // the latest the one that opens RunDue.
    for (auto& w : waiters) ready_.push_back(w);
}

void Scheduler::DrainReady() {
    while (!ready_.empty()) {
        // Resuming one can finish it and queue its own waiters, so the batch is moved out and the
        // loop repeats until nothing is added.
        auto batch = std::move(ready_);
        ready_.clear();
        for (auto [id, token] : batch) {
            Record* r = Find(id);
            if (r && r->token == token && !r->running) Resume(id);
        }
    }
}

void Scheduler::Stop(uint64_t id) {
    Record* r = Find(id);
    if (!r) return;
    if (r->running) {
        // A frame cannot be destroyed while its code is running.
        r->stop = true;  // ends when the step it is in returns
        return;
    }
    Finish(id);
}

void Scheduler::StopOwned(const Component& owner, uint64_t id) {
    if (const Record* r = At(id); r && r->owner == &owner) Stop(id);
}

void Scheduler::StopAllOf(Component& owner) {
    // Ending one unlinks only itself, so the next is read first; one in the middle of its step
    // is only marked and stays in the list.
    for (uint32_t slot = owner.routines_; slot != kNil && slot < records_.size();) {
        const Record& r = records_[slot];
        const uint32_t next = r.next;
        if (r.live && r.owner == &owner) Stop(IdOf(slot, r.generation));
        slot = next;
    }
}

void Scheduler::Report(Component* owner, std::exception_ptr e, const char* what) {
    // With no current engine there is nowhere to report to, and the error is dropped.
    if (auto* engine = Engine::Current()) engine->Report(owner, what, e);
}

// --- waits -----------------------------------------------------------------------------------

void Scheduler::WaitGame(uint64_t id, double seconds) {
    Record* r = Find(id);
    if (!r) return;
    // Due slightly early by kEpsilon, so rounding in the summed frame times does not cost a frame:
    // 0.5 s from time 0 at 60 frames a second ends on frame 30, not 31. The token is the one set
    // by the latest resume, so the entry is good until the next.
    game_.push(MakeTimer(Time::time + seconds - Time::kEpsilon, id, r->token, Time::frameCount,
                         Kind::Routine),
               seconds);
}

void Scheduler::WaitReal(uint64_t id, double seconds) {
    Record* r = Find(id);
    if (!r) return;
    real_.push(MakeTimer(Time::unscaledTime + seconds - Time::kEpsilon, id, r->token,
                         Time::frameCount, Kind::Routine),
               seconds);
}

void Scheduler::WaitNextFrame(uint64_t id) {
    if (Record* r = Find(id)) nextFrame_.push_back({id, r->token, Time::frameCount});
}

void Scheduler::WaitEndOfFrame(uint64_t id) {
    if (Record* r = Find(id)) endOfFrame_.push_back({id, r->token, Time::frameCount});
}

void Scheduler::WaitFixed(uint64_t id) {
    if (Record* r = Find(id)) fixed_.push_back({id, r->token, Time::frameCount});
}

// The entry owns the condition until the sequence resumes or a pass finds the entry stale.
void Scheduler::WaitUntil(uint64_t id, std::function<bool()> pred) {
    if (Record* r = Find(id)) until_.push_back({id, r->token, Time::frameCount, std::move(pred)});
}

bool Scheduler::AwaitChild(uint64_t parent, Routine child) {
    Record* p = Find(parent);
    if (!p || !p->owner) return false;
    // The child gets the parent's owner, so ending that component's sequences ends both; stopping
    // the parent alone leaves the child running. Start may grow `records_`, so `p` is stale
    // afterwards and AwaitOther looks the parent up again.
    Coroutine c = Start(*p->owner, std::move(child));
    return AwaitOther(parent, c.id);
}

bool Scheduler::AwaitOther(uint64_t parent, uint64_t target) {
    Record* t = Find(target);
    Record* p = Find(parent);
    // False means there is nothing to wait for, and the caller goes on without suspending. A
    // sequence awaiting itself would never wake.
    if (!t || !p || target == parent) return false;
    t->waiters.push_back({parent, p->token});
    return true;
}

// --- the timer heap --------------------------------------------------------------------------

void Scheduler::Heap::push(const Timer& t, double span) {
    ++size_;
    Lane* free = nullptr;
    for (Lane& lane : lanes_) {
        // An empty lane is free for a new length whatever span it held before. The search still
        // goes on, as a later lane may already hold this length.
        if (lane.q.empty()) {
            if (!free) free = &lane;
            continue;
        }
        if (lane.span == span) {
            // Appending an earlier due would break the lane's order. After the break the timer
            // takes an empty lane if one was passed on the way, otherwise the heap.
            if (t.due < lane.q.back().due) break;  // time went back: keep order in the heap
            lane.q.push_back(t);
            return;
        }
    }
    if (free && span == span) {  // a length of its own, unless it has none (NaN)
        free->span = span;
        free->q.push_back(t);
        return;
    }
    HeapPush(t);
}

bool Scheduler::Heap::PopDue(double now, Timer& out) {
    if (size_ == 0) return false;
    // The first timer overall is either the top of the heap or the front of a lane, as each of
    // them is in order. With `size_` above zero, at least one of these exists.
    const Timer* best = v_.empty() ? nullptr : &v_.front();
    Lane* from = nullptr;
    for (Lane& lane : lanes_)
        if (!lane.q.empty() && (!best || lane.q.front().Before(*best))) {
            best = &lane.q.front();
            from = &lane;
        }
    if (best->due > now) return false;
    // Copied before the pop, since `best` points into the container about to change.
    out = *best;
    --size_;
    if (from)
        from->q.pop_front();
    else
        HeapPop();
    return true;
}

void Scheduler::Heap::HeapPush(const Timer& t) {
    v_.push_back(t);
    size_t i = v_.size() - 1;
    while (i > 0) {
        // The children of i are 4i + 1 to 4i + 4, so slots 5 to 8 have parent 1: (6 - 1) / 4 = 1.
        // Parents move down into the gap and `t` is written once, at the end.
        const size_t parent = (i - 1) / 4;
        if (!t.Before(v_[parent])) break;
        v_[i] = v_[parent];
        i = parent;
    }
    v_[i] = t;
}

void Scheduler::Heap::HeapPop() {
    // The last timer fills the gap at the root: the smallest child moves up until none comes
    // before it. The heap must not be empty on entry.
    const Timer last = v_.back();
    v_.pop_back();
    const size_t n = v_.size();
    if (n == 0) return;
    size_t i = 0;
    for (;;) {
        const size_t first = 4 * i + 1;
        if (first >= n) break;
        size_t best = first;
        const size_t end = std::min(first + 4, n);
        for (size_t c = first + 1; c < end; ++c)
            if (v_[c].Before(v_[best])) best = c;
        if (!v_[best].Before(last)) break;
        v_[i] = v_[best];
        i = best;
    }
    v_[i] = last;
}

// --- resumption points -----------------------------------------------------------------------

void Scheduler::RunHeap(Heap& heap, double now) {
    std::vector<Timer> later;  // due, but set this very frame
    Timer t;
    while (heap.PopDue(now, t)) {
        // Keeps a sequence that loops on Wait(0) to one turn a frame. Putting the timer back at
        // once would make PopDue return it again without end, so it is held aside until the loop
        // is over.
        if (t.frame == static_cast<int32_t>(Time::frameCount)) {
            later.push_back(t);
            continue;
        }
        Fire(t);
    }
    // NaN equals no span, so these go straight to the heap. Their sequence numbers are older than
    // those of timers pushed since, so they could not join the back of a lane in order.
    for (auto& l : later) heap.push(l, std::numeric_limits<double>::quiet_NaN());
}

void Scheduler::Fire(const Timer& t) {
    switch (t.kind) {
        case Kind::Routine: {
            Record* r = Find(t.id);
            if (r && r->token == t.token) Resume(t.id);
            break;
        }
        case Kind::Invoke:
            FireInvoke(t);
            break;
        case Kind::Destroy: {
            auto it = destroys_.find(t.id);
            if (it == destroys_.end()) break;
            // A copy, because the erase below destroys the stored one. The object may be gone by
            // now, in which case nothing is queued.
            RefBase target = it->second;
            destroys_.erase(it);
            if (auto* o = target.object()) Engine::Get().QueueDestroy(*o);
            break;
        }
    }
}

void Scheduler::RunList(std::vector<Pending>& list, bool sameFrame) {
    // Moved out first, because a resumed sequence may add to this same list while the batch is
    // being walked.
    auto batch = std::move(list);
    list.clear();
    for (auto& p : batch) {
        if (!sameFrame && p.frame == Time::frameCount) {
            list.push_back(p);  // set during this same pass: next time
            continue;
        }
        Record* r = Find(p.id);
        if (r && r->token == p.token) Resume(p.id);
    }
}

// The order is fixed: sequences left ready by a stop, game-time timers, real-time timers,
// next-frame waits, then conditions. A condition therefore sees what the others changed in this
// frame.
void Scheduler::RunDue() {
    DrainReady();
    RunHeap(game_, Time::time);
    RunHeap(real_, Time::unscaledTime);
    RunList(nextFrame_, false);
    auto batch = std::move(until_);
    until_.clear();
    for (auto& u : batch) {
        Record* r = Find(u.id);
        if (!r || r->token != u.token) continue;
        // A condition set earlier in this frame is not polled until the next one.
        if (u.frame == Time::frameCount) {
            until_.push_back(std::move(u));
            continue;
        }
        bool done = false;
        try {
            done = u.pred();
        } catch (...) {
            // Read before Stop, because Finish clears the owner in the record.
            Component* owner = r->owner;
            Stop(u.id);
            Report(owner, std::current_exception(), "a timed sequence");
            continue;
        }
        if (done)
            Resume(u.id);
        else
            until_.push_back(std::move(u));
    }
}

void Scheduler::RunFixed() {
    // Entries set during a fixed step wait for the next one, even within the same frame.
    auto batch = std::move(fixed_);
    fixed_.clear();
    for (auto& p : batch) {
        Record* r = Find(p.id);
        if (r && r->token == p.token) Resume(p.id);
    }
}

void Scheduler::RunEndOfFrame() {
    // A wait for the end of the frame started during this frame ends now; one started by a
    // sequence resumed here lands in the fresh list and waits for the next frame's end.
    RunList(endOfFrame_, true);
}

// --- delayed calls and destroys --------------------------------------------------------------

void Scheduler::Invoke(Component& owner, std::string_view method, double delay, double every) {
    // Looked up here so that an unknown name is logged at once. Only the name is stored, and
    // FireInvoke looks it up again.
    const OpInfo* op = owner.type().FindOp(method);
    if (!op) {
        Debug::Log("Trying to Invoke method: " + owner.typeName() + "." + std::string(method) +
                   " couldn't be called.");
        return;
    }
    const uint64_t id = nextId_++;
    // The plain pointer serves as a key for cancelling and asking; `life` tells whether the
    // component still exists.
    invokes_[id] = InvokeRec{&owner, RefBase(&owner), std::string(method), every};
    game_.push(MakeTimer(Time::time + std::max(0.0, delay) - Time::kEpsilon, id, 0,
                         Time::frameCount, Kind::Invoke),
               std::max(0.0, delay));
}

void Scheduler::FireInvoke(const Timer& t) {
    auto it = invokes_.find(t.id);
    // No record means the call was cancelled; its timer stayed in the heap.
    if (it == invokes_.end()) return;
    InvokeRec& rec = it->second;
    auto* owner = static_cast<Component*>(rec.life.object());
    if (!owner || owner->destroyed() || owner->gameObject().pendingDestroy()) {
        invokes_.erase(it);
        return;
    }
    // Copied because the record may be erased below or by the called method itself.
    const double every = rec.every;
    const std::string method = rec.method;
    // A call due at 1.0 s every 0.25 s is next due at 1.25 s, even if it ran at 1.01 s. The new
    // timer carries the current frame, so a period shorter than a frame still gives one call a
    // frame.
    if (every > 0) {
        // From the time it was due, not from now, so a repeating call does not drift.
        game_.push(MakeTimer(t.due + every, t.id, 0, Time::frameCount, Kind::Invoke), every);
    } else {
        // Erased before the call, so the method can Invoke itself again and is no longer reported
        // as pending while it runs.
        invokes_.erase(it);
    }
    if (const OpInfo* op = owner->type().FindOp(method))
        Engine::Get().CallOp(*owner, *op, Value{}, method.c_str());
}

void Scheduler::CancelInvokes(const Component& owner, std::string_view method, bool all) {
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (it->second.owner == &owner && (all || it->second.method == method))
            it = invokes_.erase(it);
        else
            ++it;
    }
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
    // An empty name asks about any method. Records of a component that is gone do not count, even
    // if another now has its address.
    for (auto& [id, rec] : invokes_)
        if (rec.owner == &owner && rec.life.alive() && (method.empty() || rec.method == method))
            return true;
    return false;
}

bool Scheduler::TimedWaitPending(bool gameTimeRuns) const {
    // Stopped sequences and cancelled calls leave timers in the heaps, so each one is checked
    // against what it refers to.
    auto live = [&](const Timer& t) {
        switch (t.kind) {
            case Kind::Routine: {
                const Record* r = At(t.id);
                return r && r->token == t.token;
            }
            case Kind::Invoke: {
                auto it = invokes_.find(t.id);
                return it != invokes_.end() && it->second.every <= 0;
            }
            case Kind::Destroy:
                return destroys_.count(t.id) != 0;
        }
        return false;
    };
    return real_.Any(live) || (gameTimeRuns && game_.Any(live));
}

void Scheduler::DestroyLater(Object& target, double delay) {
    const uint64_t id = nextId_++;
    destroys_[id] = RefBase(&target);
    // Marked with the previous frame, so RunHeap does not hold it back: with no delay, a destroy
    // requested before this frame's RunDue is carried out in that pass.
    game_.push(
        MakeTimer(Time::time + delay - Time::kEpsilon, id, 0, Time::frameCount - 1, Kind::Destroy),
        delay);
}

// --- awaiters --------------------------------------------------------------------------------

void Wait::await_suspend(RoutineHandle h) const {
    // Files the id and not the handle, so a wait that outlives its sequence finds no record
    // instead of a destroyed frame.
    Scheduler::Current().WaitGame(h.promise().id, seconds);
}
void WaitRealtime::await_suspend(RoutineHandle h) const {
    Scheduler::Current().WaitReal(h.promise().id, seconds);
}
void NextFrame::await_suspend(RoutineHandle h) const {
    Scheduler::Current().WaitNextFrame(h.promise().id);
}
void EndOfFrame::await_suspend(RoutineHandle h) const {
    Scheduler::Current().WaitEndOfFrame(h.promise().id);
}
void FixedStep::await_suspend(RoutineHandle h) const {
    Scheduler::Current().WaitFixed(h.promise().id);
}
void Until::await_suspend(RoutineHandle h) {
    // Moves the condition out, so one Until object is good for a single wait.
    Scheduler::Current().WaitUntil(h.promise().id, std::move(pred));
}
bool AwaitRoutine::await_suspend(RoutineHandle h) {
    // Returning false from await_suspend resumes the parent at once, which is what happens when
    // the child ended in its first step or could not start.
    return Scheduler::Current().AwaitChild(h.promise().id, std::move(child));
}
bool AwaitCoroutine::await_ready() const noexcept {
    auto* e = Engine::Current();
    // With no engine, or with the target already over, the awaiting sequence goes straight on.
    return !e || !e->scheduler().IsRunning(target.id);
}
bool AwaitCoroutine::await_suspend(RoutineHandle h) {
    return Scheduler::Current().AwaitOther(h.promise().id, target.id);
}

}  // namespace bb
