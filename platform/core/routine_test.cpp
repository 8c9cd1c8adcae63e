// Timed sequences: when each kind of wait resumes, and how sequences end with their object.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/testkit.h"

namespace bb {
namespace {

// The sequences here await something and then record a step, so a test can read from `steps` what
// resumed and in which frame. A step named "never" sits past the point where its sequence must
// already have ended.
struct Seq : Behaviour {
    std::vector<std::string> steps;
    // The frame number is part of the string: at 60 frames a second, a half-second wait started at
    // frame 0 leaves "end@30", and a resume one frame off leaves a different text.
    void Mark(const std::string& s) { steps.push_back(s + "@" + std::to_string(Time::frameCount)); }

    Routine Waits(double s) {
        Mark("start");
        co_await Wait(s);
        Mark("end");
    }
    Routine Realtime(double s) {
        co_await WaitRealtime(s);
        Mark("real");
    }
    Routine Frames(int n) {
        // Suspends n times, so Frames(3) started at frame 0 marks "frames@3". With n = 0 it would
        // mark at once, without suspending.
        for (int i = 0; i < n; ++i) co_await NextFrame();
        Mark("frames");
    }
    Routine AtEnd() {
        co_await EndOfFrame();
        Mark("eof");
    }
    Routine Fixed() {
        co_await FixedStep();
        Mark("fixed");
    }
    Routine When(bool* flag) {
        // The condition holds the pointer, not the value, and reads it at each poll, so the flag
        // must outlive the wait.
        co_await Until([flag] { return *flag; });
        Mark("until");
    }
    Routine Child() {
        Mark("child");
        co_await Wait(0.1);
        Mark("child-done");
    }
    Routine Parent() {
        Mark("parent");
        // Child runs up to its own first wait inside this expression; Parent goes on once Child is
        // over.
        co_await Child();
        Mark("parent-done");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            Mark("tick");
        }
    }
    Routine DeactivateSelf() {
        co_await NextFrame();
        gameObject().SetActive(false);
        Mark("after-deactivate");  // the step in progress finishes
        // The stop was only marked while the step ran. Once this wait suspends, the scheduler ends
        // the sequence, and the entry the wait has just left matches nothing.
        co_await NextFrame();
        Mark("never");
    }
    Routine DestroySelf() {
        co_await NextFrame();
        Destroy(gameObject());
        Mark("after-destroy");
        co_await NextFrame();
        Mark("never");
    }
    Ref<GameObject> missing;
    Routine UsesMissing() {
        co_await NextFrame();
        // Using the empty reference throws out of the sequence, which ends it and gets the error
        // reported; the line below is not reached.
        missing->SetActive(false);
        Mark("never");
    }
};

class RoutineTest : public test::EngineTest {
  protected:
    // A member initialiser, so it runs after the base constructor and before SetUp. GoogleTest
    // builds a new fixture for each test, so `steps` starts empty.
    Seq& seq = GameObject::Create("seq")->AddComponent<Seq>();
    // Compares whole strings, so the right step in the wrong frame does not count.
    bool Has(const std::string& s) const {
        return std::find(seq.steps.begin(), seq.steps.end(), s) != seq.steps.end();
    }
};

TEST_F(RoutineTest, GameTimeWaitsEndOnTheirFrame) {
    struct Case {
        double seconds;
        int startFrame;
        std::string end;
    };
    // Started before frame 1 (time 0): a wait of k frames' length ends on frame k, and a
    // wait of 0 on the next frame, never the same one.
    for (const Case& c : {Case{0, 0, "end@1"}, Case{1.0 / 60, 0, "end@1"}, Case{0.5, 0, "end@30"},
                          Case{1, 0, "end@60"}}) {
        seq.steps.clear();
        engine->RunFrames(c.startFrame);
        // Starting runs the first step at once: the wait is already set, at the current frame,
        // before the frames below run.
        seq.StartCoroutine(seq.Waits(c.seconds));
        const long long base = Time::frameCount;
        Frames(70);
        // The table counts from frame 0, but the clock runs on from case to case, so the number
        // after "end@" is moved by `base`. In the second case `base` is 70 and "end@1" becomes
        // "end@71".
        std::string expect = "end@" + std::to_string(base + std::stoi(c.end.substr(4)));
        EXPECT_TRUE(Has(expect)) << c.seconds << " s: " << ::testing::PrintToString(seq.steps);
    }
}

// Started from an Update: a zero wait and a next-frame wait end in the next frame, a wait for the
// end of the frame ends in that same frame.
TEST_F(RoutineTest, WaitsStartedInUpdateResumeWhereTheirKindSays) {
    enum Kind { kZero, kNext, kEnd };
    struct Starter : Behaviour {
        Seq* s = nullptr;
        Kind kind = kZero;
        long long at = 0;
        void Update() override {
            // Lets the start happen in one Update only; without it a new sequence would start in
            // each frame.
            if (Time::frameCount != at) return;
            if (kind == kZero) s->StartCoroutine(s->Waits(0));
            if (kind == kNext) s->StartCoroutine(s->Frames(1));
            if (kind == kEnd) s->StartCoroutine(s->AtEnd());
        }
    };
    struct Case {
        Kind kind;
        std::vector<std::pair<std::string, int>> steps;  // frames after the start
    };
    const Case cases[] = {
        {kZero, {{"start", 0}, {"end", 1}}}, {kNext, {{"frames", 1}}}, {kEnd, {{"eof", 0}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto& s = GameObject::Create("host")->AddComponent<Seq>();
        auto& starter = GameObject::Create("starter")->AddComponent<Starter>();
        starter.s = &s;
        starter.kind = c.kind;
        // Two frames ahead, so the start falls inside an Update, and the four frames below leave
        // room for a step one frame later. Starters from earlier cases have passed their frame and
        // start nothing more.
        starter.at = Time::frameCount + 2;
        Frames(4);
        std::vector<std::string> expected;
        for (auto& [name, after] : c.steps)
            expected.push_back(name + "@" + std::to_string(starter.at + after));
        // Compares the full list, so an extra or repeated step fails as well as a late one.
        EXPECT_EQ(s.steps, expected);
    }
}

// More lengths of wait than the scheduler keeps lanes for, started out of order and twice each:
// they end in order of length, equal lengths in the order they were started.
TEST_F(RoutineTest, ManyLengthsOfWaitEndInOrder) {
    struct Timed : Behaviour {
        std::vector<std::string>* out = nullptr;
        Routine After(double s, std::string name) {
            co_await Wait(s);
            out->push_back(name);
        }
    };
    std::vector<std::string> order;
    auto& t = GameObject::Create("timed")->AddComponent<Timed>();
    t.out = &order;
    const double lengths[] = {0.9, 0.2, 0.55, 0.1, 0.7, 0.3, 0.05, 0.8, 0.4, 0.6, 0.25};
    // In the first round the lengths from 0.9 to 0.8 take the eight lanes, and 0.4, 0.6 and 0.25
    // go to the heap. In the second round the first eight join their own lanes and the other three
    // go to the heap again, so the right order depends on comparing lanes with the heap.
    for (int round = 0; round < 2; ++round)
        for (double s : lengths)
            t.StartCoroutine(t.After(s, std::to_string(s) + "/" + std::to_string(round)));
    // The longest wait, 0.9 s, ends on frame 54.
    Frames(70);
    std::vector<double> sorted(std::begin(lengths), std::end(lengths));
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> expected;
    for (double s : sorted)
        for (int round = 0; round < 2; ++round)
            expected.push_back(std::to_string(s) + "/" + std::to_string(round));
    EXPECT_EQ(order, expected);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameTimeWaitsButNotRealTimeOnes) {
    Time::timeScale = 0;
    seq.StartCoroutine(seq.Waits(0.5));
    seq.StartCoroutine(seq.Realtime(0.5));
    seq.StartCoroutine(seq.Frames(3));
    // Two seconds of real time, four times the wait, so only the stopped game clock can be holding
    // the first sequence back.
    Frames(120);
    EXPECT_FALSE(Has("end@30"));
    EXPECT_TRUE(Has("real@30"));
    EXPECT_TRUE(Has("frames@3"));
    // Looking for "end@30" rules out one frame; counting the steps that begin with "end" rules out
    // the others.
    EXPECT_EQ(std::count_if(seq.steps.begin(), seq.steps.end(),
                            [](auto& s) { return s.rfind("end", 0) == 0; }),
              0);
    Time::timeScale = 1;
    Frames(30);
    // Game time stood still through frame 120, so the half second is counted from there: 120 + 30
    // = 150.
    EXPECT_TRUE(Has("end@150"));
}

// Whether anything still waits on the clock, as a tool watching for a stuck game asks.
TEST_F(RoutineTest, TimedWaitPendingSeesLiveClockWaitsOnly) {
    struct Case {
        const char* name;
        std::function<void(Seq&)> start;
        bool gameTimeRuns, stopped;  // the game clock runs; paused: held
    };
    const Case cases[] = {
        {"nothing waits", [](Seq&) {}, false, false},
        {"a game-time wait", [](Seq& s) { s.StartCoroutine(s.Waits(1)); }, true, false},
        {"a real-time wait", [](Seq& s) { s.StartCoroutine(s.Realtime(1)); }, true, true},
        {"frames and conditions are not the clock",
         [](Seq& s) {
             // Static because the sequence keeps the address and polls it after this lambda has
             // returned.
             static bool never = false;
             s.StartCoroutine(s.Frames(200));
             s.StartCoroutine(s.When(&never));
         },
         false, false},
        {"a stopped wait",
         [](Seq& s) {
             s.StartCoroutine(s.Waits(1));
             // Stopping leaves the timer in its heap until it comes due. Its id no longer names a
             // live sequence, so it must not count as pending.
             s.StopAllCoroutines();
         },
         false, false},
        {"a delayed destroy", [](Seq&) { Destroy(*GameObject::Create("later"), 2); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start(seq);
        Frames(1);
        EXPECT_EQ(engine->scheduler().TimedWaitPending(true), c.gameTimeRuns);
        EXPECT_EQ(engine->scheduler().TimedWaitPending(false), c.stopped);
        // 2.5 s, past the longest case, the destroy after 2 s.
        Frames(150);  // every clock wait above is over
        EXPECT_FALSE(engine->scheduler().TimedWaitPending(true));
        // The 200-frame wait and the condition that stays false are still alive here and would run
        // on into the next case.
        seq.StopAllCoroutines();
    }
}

TEST_F(RoutineTest, EndOfFrameFixedStepAndUntil) {
    bool flag = false;
    seq.StartCoroutine(seq.AtEnd());
    seq.StartCoroutine(seq.Fixed());
    seq.StartCoroutine(seq.When(&flag));
    Frames(1);
    EXPECT_TRUE(Has("eof@1"));
    EXPECT_FALSE(Has("fixed@1"));  // 1/60 s: no fixed step yet
    Frames(1);
    EXPECT_TRUE(Has("fixed@2"));
    Frames(3);
    // Set between frames, after five have run, so the next poll is the one in frame 6.
    flag = true;
    Frames(1);
    EXPECT_TRUE(Has("until@6"));
}

// A condition holding a handle gives it back exactly once, however its wait ends. Written as a
// temporary inside the co_await, the handle would be given back twice by GCC 12 and the
// watched object's bookkeeping freed under it; that form does not compile.
TEST_F(RoutineTest, AConditionHoldingAHandleGivesItBackOnce) {
    struct Watcher : Behaviour {
        Ref<GameObject> target;
        bool* go = nullptr;
        Routine Watch() {
            // The closure has a name, so the handle's copy lives in the sequence's frame and Until
            // takes its own copy from it. The wait also ends if the target goes away.
            auto ready = [t = target, go = go] { return !t || *go; };
            co_await bb::Until(ready);
        }
    };
    using Holding = decltype([t = Ref<GameObject>()] { return !t; });
    // A temporary closure that owns a handle is refused, the same closure as a named variable is
    // accepted, and a temporary that captures just a plain pointer is accepted too.
    static_assert(!std::is_constructible_v<bb::Until, Holding>);
    static_assert(std::is_constructible_v<bb::Until, Holding&>);
    static_assert(
        std::is_constructible_v<bb::Until, decltype([p = (bool*)nullptr] { return !p; })>);

    enum End { kComesTrue, kStopped, kWatcherDestroyed, kEngineGone };
    for (End end : {kComesTrue, kStopped, kWatcherDestroyed, kEngineGone}) {
        SCOPED_TRACE(end);
        bool go = false;
        auto target = std::make_unique<GameObject>("watched");
        // The count before the watcher exists; each way of ending must come back to it.
        const long baseline = target->life().use_count();
        {
            auto e = std::make_unique<Engine>();
            auto& w = GameObject::Create("watcher")->AddComponent<Watcher>();
            w.target = target.get();
            w.go = &go;
            w.StartCoroutine(w.Watch());
            // Enough frames for the condition to be set and polled while still false, so both the
            // frame and the scheduler hold a handle when the end comes.
            e->RunFrames(2);
            if (end == kComesTrue) go = true;
            if (end == kStopped) w.StopAllCoroutines();
            if (end == kWatcherDestroyed) Destroy(w.gameObject());
            // Needed after a stop as well: the scheduler's copy of the condition stays in its list
            // until the next pass finds the sequence gone and drops the entry.
            e->RunFrames(2);
            if (end != kEngineGone) {
                EXPECT_EQ(e->scheduler().routineCount(), 0u);
                const long held = end == kWatcherDestroyed ? 0 : 1;  // w.target
                EXPECT_EQ(target->life().use_count(), baseline + held);
            }
        }
        // The engine is gone by now. For kEngineGone this is the one check, as the sequence was
        // still waiting when the engine was destroyed.
        EXPECT_EQ(target->life().use_count(), baseline);
    }
}

TEST_F(RoutineTest, AwaitingAnotherSequence) {
    seq.StartCoroutine(seq.Parent());
    // Both first steps run inside StartCoroutine, before any frame.
    EXPECT_EQ(seq.steps, (std::vector<std::string>{"parent@0", "child@0"}));
    // 0.1 s is six frames. Child's end wakes Parent in that same frame, not in the next.
    Frames(6);
    EXPECT_EQ(seq.steps,
              (std::vector<std::string>{"parent@0", "child@0", "child-done@6", "parent-done@6"}));
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsSequencesDeactivatingEndsThem) {
    seq.StartCoroutine(seq.Forever());
    Frames(2);
    seq.SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(Has("tick@4"));
    seq.gameObject().SetActive(false);
    Frames(2);
    // Activating the object again must not bring the sequence back, hence the check for "tick@8"
    // below.
    seq.gameObject().SetActive(true);
    Frames(2);
    EXPECT_FALSE(Has("tick@5"));
    EXPECT_FALSE(Has("tick@8"));
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, ASequenceEndingItsOwnObjectFinishesThatStep) {
    seq.StartCoroutine(seq.DeactivateSelf());
    Frames(3);
    EXPECT_EQ(seq.steps, (std::vector<std::string>{"after-deactivate@1"}));
    seq.gameObject().SetActive(true);
    seq.steps.clear();
    seq.StartCoroutine(seq.DestroySelf());
    // After the destroy `seq` may no longer be used, so the handle and the routine count are what
    // is left to check.
    Ref<Seq> handle(&seq);
    Frames(3);
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndStopAll) {
    Coroutine a = seq.StartCoroutine(seq.Forever());
    seq.StartCoroutine(seq.Waits(0.5));
    Frames(1);
    seq.StopCoroutine(a);
    seq.StopCoroutine(a);  // stopping one that is over does nothing
    Frames(1);
    EXPECT_FALSE(Has("tick@2"));
    seq.StopAllCoroutines();
    // Runs past frame 30, where the stopped half-second wait would have ended.
    Frames(60);
    EXPECT_FALSE(Has("end@30"));
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, MissingReferenceEndsTheSequenceWithOneLine) {
    seq.StartCoroutine(seq.UsesMissing());
    // A second sequence on the same component shows that the error ends just the one that raised
    // it.
    seq.StartCoroutine(seq.Frames(2));
    Frames(3);
    EXPECT_FALSE(Has("never@1"));
    EXPECT_TRUE(Has("frames@2"));
    auto texts = Debug::Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0],
              "MissingReference: an empty reference was used in a timed sequence of Seq on 'seq'");
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    seq.gameObject().SetActive(false);
    // The returned Coroutine tests false when nothing was started.
    EXPECT_FALSE(seq.StartCoroutine(seq.Frames(1)));
    EXPECT_TRUE(Debug::Contains(
        "Coroutine couldn't be started because the game object 'seq' is inactive!"));
}

}  // namespace
}  // namespace bb
