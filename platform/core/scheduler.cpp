#include "platform/core/scheduler.h"

#include <algorithm>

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

void Scheduler::Clear() {
    for (auto& [id, r] : records_)
        if (r.h) r.h.destroy();
    records_.clear();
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

Scheduler::Record* Scheduler::Find(uint64_t id) {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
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
    const uint64_t id = nextId_++;
    RoutineHandle h = routine.Release();
    h.promise().id = id;
    Record& r = records_[id];
    r.h = h;
    r.owner = &owner;
    owner.routines_.push_back(id);
    Resume(id);
    return Coroutine{id};
}

void Scheduler::Resume(uint64_t id) {
    Record* r = Find(id);
    if (!r || r->running || !r->h || r->h.done()) return;
    r->running = true;
    r->token++;  // whatever it waited on is spent
    ++depth_;
    r->h.resume();
    --depth_;
    r = Find(id);  // the map may have grown during the step
    if (r) {
        r->running = false;
        if (r->h.done() || r->stop) Finish(id);
    }
    if (depth_ == 0) DrainReady();
}

void Scheduler::Finish(uint64_t id) {
    auto it = records_.find(id);
    if (it == records_.end()) return;
    Record r = std::move(it->second);
    records_.erase(it);
    std::exception_ptr error;
    if (r.h) {
        error = r.h.promise().error;
        r.h.destroy();
    }
    if (r.owner) std::erase(r.owner->routines_, id);
    if (error) Report(r.owner, error, "a timed sequence");
    for (auto& w : r.waiters) ready_.push_back(w);
}

void Scheduler::DrainReady() {
    while (!ready_.empty()) {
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
        r->stop = true;  // ends when the step it is in returns
        return;
    }
    Finish(id);
}

void Scheduler::StopAllOf(Component& owner) {
    auto ids = owner.routines_;
    for (auto id : ids) Stop(id);
}

void Scheduler::Report(Component* owner, std::exception_ptr e, const char* what) {
    if (auto* engine = Engine::Current()) engine->Report(owner, what, e);
}

// --- waits -----------------------------------------------------------------------------------

void Scheduler::WaitGame(uint64_t id, double seconds) {
    Record* r = Find(id);
    if (!r) return;
    game_.push({Time::time + seconds - Time::kEpsilon, seq_++, id, r->token, Time::frameCount,
                Kind::Routine});
}

void Scheduler::WaitReal(uint64_t id, double seconds) {
    Record* r = Find(id);
    if (!r) return;
    real_.push({Time::unscaledTime + seconds - Time::kEpsilon, seq_++, id, r->token,
                Time::frameCount, Kind::Routine});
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

void Scheduler::WaitUntil(uint64_t id, std::function<bool()> pred) {
    if (Record* r = Find(id)) until_.push_back({id, r->token, Time::frameCount, std::move(pred)});
}

bool Scheduler::AwaitChild(uint64_t parent, Routine child) {
    Record* p = Find(parent);
    if (!p || !p->owner) return false;
    Coroutine c = Start(*p->owner, std::move(child));
    return AwaitOther(parent, c.id);
}

bool Scheduler::AwaitOther(uint64_t parent, uint64_t target) {
    Record* t = Find(target);
    Record* p = Find(parent);
    if (!t || !p || target == parent) return false;
    t->waiters.push_back({parent, p->token});
    return true;
}

// --- resumption points -----------------------------------------------------------------------

void Scheduler::RunHeap(Heap& heap, double now) {
    std::vector<Timer> later;  // due, but set this very frame
    while (!heap.empty() && heap.top().due <= now) {
        Timer t = heap.top();
        heap.pop();
        if (t.frame == Time::frameCount) {
            later.push_back(t);
            continue;
        }
        Fire(t);
    }
    for (auto& t : later) heap.push(t);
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
            RefBase target = it->second;
            destroys_.erase(it);
            if (auto* o = target.object()) Engine::Get().QueueDestroy(*o);
            break;
        }
    }
}

void Scheduler::RunList(std::vector<Pending>& list) {
    auto batch = std::move(list);
    list.clear();
    for (auto& p : batch) {
        if (p.frame == Time::frameCount) {
            list.push_back(p);  // set during this same pass: next time
            continue;
        }
        Record* r = Find(p.id);
        if (r && r->token == p.token) Resume(p.id);
    }
}

void Scheduler::RunDue() {
    DrainReady();
    RunHeap(game_, Time::time);
    RunHeap(real_, Time::unscaledTime);
    RunList(nextFrame_);
    auto batch = std::move(until_);
    until_.clear();
    for (auto& u : batch) {
        Record* r = Find(u.id);
        if (!r || r->token != u.token) continue;
        if (u.frame == Time::frameCount) {
            until_.push_back(std::move(u));
            continue;
        }
        bool done = false;
        try {
            done = u.pred();
        } catch (...) {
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
    RunList(endOfFrame_);
}

// --- delayed calls and destroys --------------------------------------------------------------

void Scheduler::Invoke(Component& owner, std::string_view method, double delay, double every) {
    const OpInfo* op = owner.type().FindOp(method);
    if (!op) {
        Debug::Log("Trying to Invoke method: " + owner.typeName() + "." + std::string(method) +
                   " couldn't be called.");
        return;
    }
    const uint64_t id = nextId_++;
    invokes_[id] = InvokeRec{&owner, RefBase(&owner), std::string(method), every};
    game_.push({Time::time + std::max(0.0, delay) - Time::kEpsilon, seq_++, id, 0, Time::frameCount,
                Kind::Invoke});
}

void Scheduler::FireInvoke(const Timer& t) {
    auto it = invokes_.find(t.id);
    if (it == invokes_.end()) return;
    InvokeRec& rec = it->second;
    auto* owner = static_cast<Component*>(rec.life.object());
    if (!owner || owner->destroyed() || owner->gameObject().pendingDestroy()) {
        invokes_.erase(it);
        return;
    }
    const double every = rec.every;
    const std::string method = rec.method;
    if (every > 0) {
        // From the time it was due, not from now, so a repeating call does not drift.
        game_.push({t.due + every, seq_++, t.id, 0, Time::frameCount, Kind::Invoke});
    } else {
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
    for (auto& [id, rec] : invokes_)
        if (rec.owner == &owner && rec.life.alive() && (method.empty() || rec.method == method))
            return true;
    return false;
}

bool Scheduler::TimedWaitPending(bool gameTimeRuns) const {
    auto live = [&](const Timer& t) {
        switch (t.kind) {
            case Kind::Routine: {
                auto it = records_.find(t.id);
                return it != records_.end() && it->second.token == t.token;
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
    // A copy to walk: rare enough (a tool asks when nothing else is going on) to not matter.
    for (const Heap* heap : {&real_, gameTimeRuns ? &game_ : nullptr}) {
        if (!heap) continue;
        Heap h = *heap;
        for (; !h.empty(); h.pop())
            if (live(h.top())) return true;
    }
    return false;
}

void Scheduler::DestroyLater(Object& target, double delay) {
    const uint64_t id = nextId_++;
    destroys_[id] = RefBase(&target);
    game_.push(
        {Time::time + delay - Time::kEpsilon, seq_++, id, 0, Time::frameCount - 1, Kind::Destroy});
}

// --- awaiters --------------------------------------------------------------------------------

void Wait::await_suspend(RoutineHandle h) const {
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
    Scheduler::Current().WaitUntil(h.promise().id, std::move(pred));
}
bool AwaitRoutine::await_suspend(RoutineHandle h) {
    return Scheduler::Current().AwaitChild(h.promise().id, std::move(child));
}
bool AwaitCoroutine::await_ready() const noexcept {
    auto* e = Engine::Current();
    return !e || !e->scheduler().IsRunning(target.id);
}
bool AwaitCoroutine::await_suspend(RoutineHandle h) {
    return Scheduler::Current().AwaitOther(h.promise().id, target.id);
}

}  // namespace bb
