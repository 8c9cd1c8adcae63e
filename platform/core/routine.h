#pragma once
// Timed sequences as C++20 coroutines.
//
//   Routine Blink() {
//       for (;;) { light->SetEnabled(false); co_await Wait(0.5); light->SetEnabled(true);
//                  co_await Wait(0.5); }
//   }
//   StartCoroutine(Blink());
//
// A Routine is inert until a component starts it; from then on the scheduler owns the frame and
// the caller holds only a weak Coroutine handle. A sequence is a small state machine: running
// (inside a step), waiting on exactly one thing, or over (finished, failed, or stopped).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace bb {

// Weak handle to a started sequence; stopping one that is over does nothing.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(Coroutine a, Coroutine b) { return a.id == b.id; }
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

  private:
    Handle h_;
};

// Awaiting another sequence: the child starts at once, owned by the same component, and the
// parent goes on when the child is over, however it ended.
struct AwaitRoutine {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct AwaitCoroutine {
    Coroutine target;
    bool await_ready() const noexcept;
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    uint64_t id = 0;  // the scheduler's record, set when the sequence is started
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    template <class A>
    A&& await_transform(A&& a) noexcept {
        return std::forward<A>(a);
    }
    AwaitRoutine await_transform(Routine&& r) noexcept { return AwaitRoutine{std::move(r)}; }
    AwaitCoroutine await_transform(Coroutine c) noexcept { return AwaitCoroutine{c}; }
};

using RoutineHandle = std::coroutine_handle<Routine::promise_type>;

// --- waits -----------------------------------------------------------------------------------

// Game time: resumes at the first resumption point of a later frame where time has reached the
// start plus `seconds`. Stands still at time scale 0.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) const;
    void await_resume() const noexcept {}
};

// Real time: goes on while the game is paused.
struct WaitRealtime {
    double seconds;
    explicit WaitRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) const;
    void await_resume() const noexcept {}
};

// After drawing, before pending destroys: the last thing in a frame.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) const;
    void await_resume() const noexcept {}
};

// After the next fixed step and its physics callbacks.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) const;
    void await_resume() const noexcept {}
};

// GCC 12 destroys a lambda written inside a co_await expression twice when the lambda holds
// copies that have destructors (a Ref, a shared_ptr, a string). A Ref so captured gives its
// object's handle count back one time too many, and the object's bookkeeping is freed while
// the object and its other handles still use it. So a predicate handed over as a temporary
// must be trivially destructible (capturing `this`, pointers, numbers); one that holds handles
// is named first and passed by name, which that compiler gets right:
//     auto shown = [hud = hud] { return !hud || hud->enabled(); };
//     co_await Until(shown);
template <class F>
concept UntilPredicate = std::is_invocable_r_v < bool,
        std::remove_reference_t<F>
& > &&(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>);

// Tested once per frame, from the next frame on, at the resumption point.
struct Until {
    std::function<bool()> pred;
    template <class F>
    requires UntilPredicate<F>
    explicit Until(F&& p) : pred(std::forward<F>(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h);
    void await_resume() const noexcept {}
};

}  // namespace bb
