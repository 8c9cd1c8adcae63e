// Frame order, activation and destruction, as a level designer relies on them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/gui.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "tests/testkit.h"

namespace bb {
namespace {

// Hook calls in the order they happened, shared by the whole test program, so the fixture empties
// it before each test and tests clear it again once their set-up is done.
std::vector<std::string> g_events;
std::string g_nextLabel = "p";  // Awake runs inside AddComponent, before a caller could set a label

// Writes each hook it receives to g_events under its label. The label is copied from g_nextLabel
// while the object is being built, which is why it has to be set before AddComponent.
struct Probe : Behaviour {
    std::string label = g_nextLabel;
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override { g_events.push_back(label + ".Start"); }
    void Update() override { g_events.push_back(label + ".Update"); }
    void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
    void FixedUpdate() override { g_events.push_back(label + ".FixedUpdate"); }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

// Spawns a child object with a Probe in its first Update.
struct Spawner : Behaviour {
    // Keeps the spawn to the first Update; without it a new object would join in each frame and
    // the expected lists would grow.
    bool done = false;
    void Update() override {
        g_events.push_back("spawner.Update");
        if (done) return;
        done = true;
        auto g = GameObject::Create("spawned");
        g_nextLabel = "s";
        g->AddComponent<Probe>();
    }
};

// `reached` shows how far Update got: 1 means the line that uses `target` threw, 2 means it came
// back.
struct Holder : Behaviour {
    Ref<GameObject> target;
    Ref<Probe> probe;
    int reached = 0;
    void Update() override {
        reached = 1;
        target->SetActive(true);  // throws when the field is empty
        reached = 2;
    }
};

// The type and field names given here are the ones the missing-reference message quotes, so the
// tests that compare that text depend on them.
BB_REGISTER(Holder, "FrameTestHolder") {
    type.Field("target", &Holder::target);
    type.Field("probe", &Holder::probe);
}

// Receiver for calls by name, with one operation for each argument shape the tests send: none, an
// integer and a text. `got` keeps the calls in order of arrival.
struct Messenger : Behaviour {
    std::vector<std::string> got;
    void Act() { got.push_back("Act"); }
    void Take(int n) { got.push_back("Take " + std::to_string(n)); }
    void Say(std::string s) { got.push_back("Say " + s); }
    // Writes the frame number too, so a test can tell the exact frame a delayed call ran in.
    void Tick() { got.push_back("Tick@" + std::to_string(Time::frameCount)); }
};

BB_REGISTER(Messenger, "FrameTestMessenger") {
    type.Op("Act", &Messenger::Act);
    type.Op("Take", &Messenger::Take);
    type.Op("Say", &Messenger::Say);
    type.Op("Tick", &Messenger::Tick);
}

class FrameTest : public test::EngineTest {
  protected:
    // The list outlives a single test, so what an earlier test left there must go before this one
    // starts.
    FrameTest() { g_events.clear(); }
    Probe& Add(GameObject& g, std::string label) {
        g_nextLabel = std::move(label);
        return g.AddComponent<Probe>();
    }
};

TEST_F(FrameTest, AwakeAndEnableAtOnceStartBeforeFirstUpdateInFrameOrder) {
    auto g = GameObject::Create("a");
    Add(*g, "a");
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_events.clear();
    Frames(1);
    // 1/60 s is less than one 0.02 s fixed step: no FixedUpdate in the first frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    g_events.clear();
    // Two frames make about 0.033 s, which holds one 0.02 s step, so FixedUpdate comes once and
    // ahead of Update.
    Frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Awake and OnEnable run at once, inside the Update that makes the object, but Start and the rest
// wait for frame 2. There Start comes even before the fixed step.
TEST_F(FrameTest, ObjectsMadeDuringUpdateActFromTheNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"spawner.Update", "s.Awake", "s.OnEnable"}));
    g_events.clear();
    Frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.Start", "s.FixedUpdate", "spawner.Update",
                                                  "s.Update", "s.LateUpdate"}));
}

TEST_F(FrameTest, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    auto g = GameObject::Create("a");
    Add(*g, "a");
    auto fixed = [&] { return std::count(g_events.begin(), g_events.end(), "a.FixedUpdate"); };
    Frames(60);
    // 60 frames of 1/60 s make one second, and 1 / 0.02 gives 50 steps.
    EXPECT_EQ(fixed(), 50);
    EXPECT_NEAR(Time::time, 1.0, 1e-9);
    Time::timeScale = 0;
    g_events.clear();
    Frames(30);
    EXPECT_EQ(fixed(), 0);
    EXPECT_NEAR(Time::time, 1.0, 1e-9);
    // The 30 stopped frames still add 0.5 s of real time to the first second, while game time
    // stays at 1.0.
    EXPECT_NEAR(Time::unscaledTime, 1.5, 1e-9);
    EXPECT_EQ(Time::deltaTime, 0);
}

TEST_F(FrameTest, ActivationCascadesThroughChildrenAndRespectsTheirOwnFlags) {
    auto root = GameObject::Create("root");
    auto child = GameObject::Create("child", &root->transform());
    auto off = GameObject::Create("off", &child->transform());
    off->SetActive(false);
    Add(*child, "c");
    // This object is already inactive, so its Probe gets neither Awake nor OnEnable yet; that is
    // why `o` is missing from the lists until it is switched on itself.
    Add(*off, "o");
    g_events.clear();

    root->SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnDisable"}));
    // The child's own flag is untouched by its parent. Only the combined state changes, which lets
    // the child come back by itself when the root does.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    g_events.clear();

    root->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnEnable"}));
    EXPECT_FALSE(off->activeInHierarchy());
    g_events.clear();

    // Awake waits for the first activation.
    off->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
}

TEST_F(FrameTest, DisabledBehaviourGetsNoUpdateAndStartWaitsForEnable) {
    auto g = GameObject::Create("a");
    auto& p = Add(*g, "a");
    // Switched off before any frame has run, so Start is still owed when the behaviour is enabled
    // again.
    p.SetEnabled(false);
    g_events.clear();
    Frames(2);
    EXPECT_TRUE(g_events.empty()) << ::testing::PrintToString(g_events);
    p.SetEnabled(true);
    // After this third frame 0.05 s has passed, which holds two fixed steps. The first fell in
    // frame 2 while the Probe was off, so a single FixedUpdate shows here.
    Frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.FixedUpdate",
                                                  "a.Update", "a.LateUpdate"}));
}

TEST_F(FrameTest, DestroyTakesEffectAtEndOfFrameAndEmptiesHandles) {
    auto g = GameObject::Create("a");
    auto child = GameObject::Create("kid", &g->transform());
    Ref<Probe> p(&Add(*g, "a"));
    Ref<Probe> kid(&Add(*child, "k"));
    g_events.clear();
    Destroy(*g);
    EXPECT_TRUE(p);  // still there for the rest of the frame
    Frames(1);
    EXPECT_FALSE(p);
    EXPECT_FALSE(kid);
    EXPECT_FALSE(child);
    EXPECT_TRUE(p == nullptr);
    // Using an emptied handle throws instead of reaching into freed memory, so a script's mistake
    // can be caught and reported.
    EXPECT_THROW((void)p->label, MissingReference);
    // The child was never destroyed by name; it goes with its parent and still gets its own
    // OnDestroy, once.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "k.OnDestroy"), 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a.OnDisable"), 1);
    EXPECT_EQ(engine->scene().roots().size(), 0u);
}

TEST_F(FrameTest, DestroyAfterDelayCountsGameTime) {
    auto g = GameObject::Create("a");
    Destroy(*g, 0.5);
    // 29 frames reach about 0.483 s, just short of the delay.
    Frames(29);
    EXPECT_TRUE(g);
    Frames(1);  // t = 0.5
    EXPECT_FALSE(g);
}

TEST_F(FrameTest, TagsAreIndexedAndSkipInactiveObjects) {
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    a->SetTag("Player");
    b->SetTag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
    a->SetActive(false);
    // The tag is still on `a`, but an inactive object is passed over and the search moves on to
    // `b`.
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
    // A new tag must take the object out of the old entry as well as put it into the new one; the
    // next two checks cover both sides.
    b->SetTag("CP");
    EXPECT_FALSE(GameObject::FindWithTag("Player"));
    EXPECT_EQ(GameObject::FindWithTag("CP"), b);
    Destroy(*b);
    Frames(1);
    EXPECT_FALSE(GameObject::FindWithTag("CP"));
}

TEST_F(FrameTest, FindByNameAndPath) {
    auto hud = GameObject::Create("HUD");
    auto popup = GameObject::Create("PausePopup", &hud->transform());
    auto resume = GameObject::Create("Resume", &popup->transform());
    EXPECT_EQ(resume->path(), "HUD/PausePopup/Resume");
    EXPECT_EQ(GameObject::Find("HUD/PausePopup/Resume"), resume);
    EXPECT_EQ(GameObject::Find("Resume"), resume);
    EXPECT_EQ(hud->transform().Find("PausePopup/Resume")->gameObject().name(), "Resume");
    // `Resume` keeps its own flag but is now inactive through its parent, so the search over the
    // whole scene misses it, both by name and by path.
    popup->SetActive(false);
    EXPECT_FALSE(GameObject::Find("Resume"));
    EXPECT_TRUE(hud->transform().Find("PausePopup/Resume"));  // children are found inactive too
}

TEST_F(FrameTest, MissingReferenceStopsOnlyThatCallAndNamesTheField) {
    auto g = GameObject::Create("Manager");
    auto& h = g->AddComponent<Holder>();
    auto other = GameObject::Create("other");
    Add(*other, "o");
    g_events.clear();
    Frames(1);
    // Update stopped at the empty field: the 1 was written, the 2 never was.
    EXPECT_EQ(h.reached, 1);
    EXPECT_TRUE(
        Debug::Contains("MissingReference: the field 'target' of FrameTestHolder on 'Manager' is "
                        "empty (in Update)"))
        << ::testing::PrintToString(Debug::Texts());
    // The rest of the frame went on.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "o.Update"), g_events.end());
}

TEST_F(FrameTest, AMissingReferenceReadEveryFrameIsWrittenOnceThenCounted) {
    auto g = GameObject::Create("Manager");
    g->AddComponent<Holder>();
    const std::string line =
        "MissingReference: the field 'target' of FrameTestHolder on 'Manager' is empty (in "
        "Update)";
    Frames(100);
    // 100 frames give 100 failed reads: one is written and 99 are counted for the report.
    EXPECT_EQ(Debug::Count(line), 1u) << ::testing::PrintToString(Debug::Texts());
    engine->ReportRepeats();
    EXPECT_TRUE(Debug::Contains(line + ": repeated 99 more times"));
    // Counting starts afresh: the next read is written again, and a scene end reports repeats.
    Frames(3);
    // The summary line contains the same text but is not counted, as Count compares whole lines.
    EXPECT_EQ(Debug::Count(line), 2u);  // the first line and the fresh one
    // Three more reads made one written line and two counted ones; leaving the scene writes out
    // that rest without a call to ReportRepeats.
    engine->ReplaceScene(std::make_unique<Scene>("next"));
    EXPECT_TRUE(Debug::Contains(line + ": repeated 2 more times"));
}

// Runs `body` on a thread with a small stack of its own, so a walk that recursed once per level
// of a deep tree would run out of it on any build.
void OnSmallStack(const std::function<void()>& body) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 1 MiB, set by hand so the result does not depend on the platform's default stack size.
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t thread;
    // A lambda without captures turns into the plain function pointer that pthread_create takes;
    // the body travels through the void pointer.
    auto run = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body)), 0);
    // Waiting here keeps `body` alive for as long as the thread uses it, and means the test's own
    // thread does not touch the engine meanwhile.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// With 1 MiB of stack and 100000 levels there are about 10 bytes for each level, less than any
// real call needs. Activation, deactivation and destruction must therefore all walk the tree with
// a loop.
TEST_F(FrameTest, AVeryDeepTreeActivatesDeactivatesAndGoesWithoutRecursion) {
    OnSmallStack([&] {
        constexpr int kDepth = 100000;
        auto root = GameObject::Create("root");
        Transform* at = &root->transform();
        // Each new object becomes the parent of the next, giving one long chain with no side
        // branches.
        for (int i = 0; i < kDepth; ++i) at = &GameObject::Create("n", at)->transform();
        // Only the deepest object carries a Probe, so the list holds two entries and proves that
        // the change got all the way down.
        auto& leaf = Add(at->gameObject(), "leaf");
        Ref<GameObject> deepest(&at->gameObject());
        g_events.clear();
        root->SetActive(false);
        EXPECT_FALSE(deepest->activeInHierarchy());
        root->SetActive(true);
        EXPECT_TRUE(leaf.gameObject().activeInHierarchy());
        EXPECT_EQ(g_events, (std::vector<std::string>{"leaf.OnDisable", "leaf.OnEnable"}));
        Destroy(*root);
        Frames(1);
        EXPECT_FALSE(deepest);
        EXPECT_EQ(g_events.back(), "leaf.OnDestroy");
    });
}

// OnDestroy runs in the middle of the scene change and makes a new object there. That object must
// not end up in the new scene, nor go on receiving frames.
TEST_F(FrameTest, ASceneChangeTakesObjectsMadeWhileTheOldSceneIsTornDown) {
    struct Litter : Behaviour {
        void OnDestroy() override {
            auto made = GameObject::Create("litter");
            g_nextLabel = "litter";
            made->AddComponent<Probe>();
        }
    };
    GameObject::Create("a")->AddComponent<Litter>();
    engine->ReplaceScene(std::make_unique<Scene>("next"));
    EXPECT_TRUE(engine->scene().roots().empty());
    // Drops whatever the stray Probe wrote while it was being made, so anything found after the
    // two frames would come from a survivor.
    g_events.clear();
    Frames(2);
    EXPECT_TRUE(g_events.empty()) << ::testing::PrintToString(g_events);
}

// Hooks run as the engine itself goes still find a running scene, an empty one, to ask about
// or to drop objects into.
TEST_F(FrameTest, TheEnginesLastTeardownStillHasASceneForTheHooks) {
    struct Asker : Behaviour {
        void OnDisable() override {
            g_events.push_back("in '" + Engine::Get().scene().name() + "'");
        }
        void OnDestroy() override { GameObject::Create("litter"); }
    };
    {
        // This engine is destroyed at the end of the block. Asker's hooks run at that moment,
        // which is why the check stands after the closing brace.
        Engine inner;
        inner.ReplaceScene(std::make_unique<Scene>("last"));
        GameObject::Create("a")->AddComponent<Asker>();
        g_events.clear();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"in ''"}));
}

TEST_F(FrameTest, SendMessageReachesEveryReceiverWithItsArgument) {
    auto g = GameObject::Create("car");
    auto& a = g->AddComponent<Messenger>();
    auto& b = g->AddComponent<Messenger>();
    g->SendMessage("Act");
    g->SendMessage("Take", 3);
    g->SendMessage("Say", std::string("hi"));
    g->SendMessage("Nobody");  // no receiver: fine, and silent
    EXPECT_EQ(a.got, (std::vector<std::string>{"Act", "Take 3", "Say hi"}));
    // Both components sit on the same object, and a message goes to each of them, not just to the
    // first that knows the name.
    EXPECT_EQ(b.got, a.got);
    // A text where an integer is due: neither receiver runs, so the count stays at 3, and each of
    // the two writes its own failure line.
    g->SendMessage("Take", std::string("three"));
    EXPECT_EQ(a.got.size(), 3u);
    EXPECT_EQ(Debug::Count("Failed to call FrameTestMessenger.Take on 'car': expected an integer "
                           "argument, got a text"),
              2u)
        << ::testing::PrintToString(Debug::Texts());
}

TEST_F(FrameTest, DelayedCallsByName) {
    auto g = GameObject::Create("m");
    auto& m = g->AddComponent<Messenger>();
    m.Invoke("Tick", 0.5);
    // The first call is due at 0.1 s and then one every 0.25 s: 0.35, 0.6, 0.85 and so on.
    m.InvokeRepeating("Act", 0.1, 0.25);
    Frames(29);
    EXPECT_TRUE(std::count(m.got.begin(), m.got.end(), "Tick@30") == 0);
    Frames(1);
    // 0.5 s is frame 30. A call one frame early would have written Tick@29 and failed this count.
    EXPECT_EQ(std::count(m.got.begin(), m.got.end(), "Tick@30"), 1);
    EXPECT_EQ(std::count(m.got.begin(), m.got.end(), "Act"), 2);  // 0.1, 0.35
    // Disabled or inactive: delayed calls go on.
    m.SetEnabled(false);
    g->SetActive(false);
    Frames(15);  // t = 0.75
    // The call due at 0.6 s came although the component was disabled and its object inactive.
    EXPECT_EQ(std::count(m.got.begin(), m.got.end(), "Act"), 3);
    EXPECT_TRUE(m.IsInvoking("Act"));
    m.CancelInvoke("Act");
    EXPECT_FALSE(m.IsInvoking("Act"));
    // Runs on to 1.75 s, well past the 0.85 s at which the next call would have come.
    Frames(60);
    EXPECT_EQ(std::count(m.got.begin(), m.got.end(), "Act"), 3);
    // No frame runs before the check, so an unknown name is reported by Invoke itself and not when
    // the call falls due.
    m.Invoke("Nope", 0);
    EXPECT_TRUE(
        Debug::Contains("Trying to Invoke method: FrameTestMessenger.Nope couldn't be called."));
}

TEST_F(FrameTest, DelayedCallDoesNotFireAfterItsObjectIsDestroyed) {
    auto g = GameObject::Create("m");
    auto& m = g->AddComponent<Messenger>();
    m.Invoke("Act", 0.5);
    Frames(10);
    Destroy(*g);
    Frames(60);
    // The waiting call is taken out of the scheduler with its object, not merely skipped when its
    // time comes, and nothing is logged about it.
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
    EXPECT_TRUE(Debug::Texts().empty()) << ::testing::PrintToString(Debug::Texts());
}

TEST_F(FrameTest, KeysAreDownForExactlyOneFrame) {
    struct KeyWatch : Behaviour {
        std::vector<std::string> seen;
        void Update() override {
            if (Input::GetKeyDown("F")) seen.push_back("down@" + std::to_string(Time::frameCount));
            if (Input::GetKey("f")) seen.push_back("held@" + std::to_string(Time::frameCount));
            if (Input::GetKeyUp("F")) seen.push_back("up@" + std::to_string(Time::frameCount));
        }
    };
    auto& w = GameObject::Create("w")->AddComponent<KeyWatch>();
    Frames(1);
    // A queued key takes effect in the next frame, here frame 2. The names `F` and `f` mean the
    // same key.
    Input::QueueKey("F", true);
    Frames(2);
    Input::QueueKey("F", false);
    Frames(2);
    // The release queued after frame 3 shows in frame 4, where the key counts as up and no longer
    // as held; frame 5 sees nothing.
    EXPECT_EQ(w.seen, (std::vector<std::string>{"down@2", "held@2", "held@3", "up@4"}));
}

}  // namespace
}  // namespace bb

namespace bb {
namespace {

struct Hint : Behaviour {
    int calls = 0;
    void OnGUI() override {
        ++calls;
        GUI::Label(10, 20, 300, 40, "Press ''F'' key to Get In");
    }
};

TEST_F(FrameTest, OnGuiRunsOnlyWhereThereIsAWindowAndCollectsEachFramesLabels) {
    auto& h = GameObject::Create("hint")->AddComponent<Hint>();
    Frames(2);
    EXPECT_EQ(h.calls, 0);  // headless: no GUI pass
    engine->guiEnabled = true;
    Frames(2);
    EXPECT_EQ(h.calls, 2);
    // Two frames drew one label each, so a list that was not emptied between frames would hold
    // two.
    ASSERT_EQ(GUI::Items().size(), 1u);  // this frame's labels only
    EXPECT_EQ(GUI::Items()[0].text, "Press ''F'' key to Get In");
}

// The test kit's clock: whole frames of its frame time, and a wait that stops and says so at
// the caller's line when what it waits for never comes.
TEST_F(FrameTest, TheKitRunsGameTimeInWholeFramesAndBoundsItsWaits) {
    dt = 0.02;
    Seconds(0.25);  // 12.5 frames: rounded to 13
    EXPECT_EQ(Time::frameCount, 13);
    const long long start = Time::frameCount;
    // Five frames of 0.02 s: Until returns the game time it waited.
    EXPECT_NEAR(Until([&] { return Time::frameCount >= start + 5; }), 0.1, 1e-9);
    // The macro catches the failure that Until is meant to raise, so this test passes only if the
    // wait gives up with that text. 1 s at 0.02 s a frame is 50 frames.
    EXPECT_NONFATAL_FAILURE(Until([] { return false; }, 1), "after 50 frames (1 s of game time)");
    // 5 frames from the first wait and 50 from the second.
    EXPECT_EQ(Time::frameCount, start + 55) << "the wait stops at its bound";
}

// A long run keeps only the latest lines in memory, oldest dropped first.
TEST(DebugLog, KeepsTheLatestLines) {
    // This test has no fixture to empty the process-wide log, so it clears it both before and
    // after itself.
    Debug::Clear();
    for (size_t i = 0; i < Debug::kKept + 3; ++i) Debug::Log("line " + std::to_string(i));
    const auto texts = Debug::Texts();
    ASSERT_EQ(texts.size(), Debug::kKept);
    EXPECT_EQ(texts.front(), "line 3");
    EXPECT_EQ(texts.back(), "line " + std::to_string(Debug::kKept + 2));
    Debug::Clear();
}

}  // namespace
}  // namespace bb
