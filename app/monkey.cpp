/*
 * Drives the game with seeded random input, one gesture at a time, and records what goes wrong.
 * BeginFrame is the heart: it turns queued log lines into findings, checks for a soft-lock, and
 * then advances the current gesture, counts down a pause or starts the next event. StartEvent
 * presses and StepGesture releases some frames later, so the gesture fields carry state between
 * the two. The log sink may run on another thread and shares only the mutex-guarded line queue
 * with the rest. Random draws all come from one generator, so adding or reordering a draw changes
 * what a given seed plays.
 */
#include "app/monkey.h"

#include <algorithm>
#include <ostream>

#include "platform/core/crash_report.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/packages/joystick.h"
#include "platform/ui/selectable.h"

namespace bb::app {
namespace {

constexpr int kPointer = 7;  // the monkey's finger, apart from the window's and the script's

// Keys a player (or a developer at the keyboard) presses; the level keys are rare, so the
// monkey plays levels for a while before it ends them.
const char* const kKeys[] = {"Escape", "F",  "T",    "V",    "W",     "A",     "S",
                             "D",      "Up", "Down", "Left", "Right", "Space", "Return"};
const char* const kLevelKeys[] = {"0", "1"};

// Log lines that should never come up, by how they begin or what they hold.
struct LinePattern {
    const char* text;
    // True means the text must open the line, false that it may stand anywhere in it.
    bool prefix;
    const char* kind;
};
const LinePattern kPatterns[] = {
    {"MissingReference:", true, "missing reference"},
    {"Exception in ", true, "error line"},
    {"Failed to call ", true, "error line"},
    {"Coroutine couldn't be started", true, "error line"},
    {"Trying to Invoke method:", true, "error line"},
    {"LoadScene('", true, "error line"},
    {"couldn't be loaded", false, "error line"},
    {": error: ", false, "error line"},
};

// Whether the object's pointer handlers would act on a finger now: a control that is not
// interactable, or a locked joystick, only swallows it.
bool Usable(const GameObject& g) {
    // Set by an enabled handler that is neither a Selectable nor a Joystick. One of these is
    // enough, even beside a control that is not interactable.
    bool any = false;
    for (auto& c : g.components()) {
        if (!c->isActiveAndEnabled()) continue;
        Component* comp = c.get();
        const bool handler =
            dynamic_cast<IPointerClickHandler*>(comp) || dynamic_cast<IPointerDownHandler*>(comp) ||
            dynamic_cast<IDragHandler*>(comp) || dynamic_cast<IBeginDragHandler*>(comp) ||
            dynamic_cast<IDropHandler*>(comp);
        if (!handler) continue;
        if (auto* s = dynamic_cast<Selectable*>(comp)) {
            if (s->IsInteractable()) return true;
        } else if (auto* j = dynamic_cast<Joystick*>(comp)) {
            if (!j->lockInput) return true;
        } else {
            any = true;
        }
    }
    return any;
}

// The first object from `g` up with an enabled pointer handler: the one a finger there reaches.
GameObject* HandlerOf(GameObject* g) {
    // An enabled but non-interactable control still ends the climb. Its parent is not tried, and
    // Usable then rejects the control itself.
    for (; g; g = g->parentObject())
        for (auto& c : g->components()) {
            Component* comp = c.get();
            if (!comp->isActiveAndEnabled()) continue;
            if (dynamic_cast<IPointerClickHandler*>(comp) ||
                dynamic_cast<IPointerDownHandler*>(comp) || dynamic_cast<IDragHandler*>(comp) ||
                dynamic_cast<IBeginDragHandler*>(comp) || dynamic_cast<IDropHandler*>(comp))
                return g;
        }
    return nullptr;
}

// A tutorial page holds the game frozen on purpose until its button is pressed.
bool TutorialShowing(const Engine& engine) {
    const TypeInfo* type = Registry::Find("tutoruial");
    if (!type) return false;
    std::vector<const GameObject*> stack;
    for (auto& r : const_cast<Engine&>(engine).scene().roots()) stack.push_back(r.get());
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        // An inactive object hides its whole subtree, so its children are never pushed.
        if (!g->activeInHierarchy()) continue;
        if (Component* c = g->GetComponent(*type); c && c->isActiveAndEnabled()) return true;
        for (auto& ch : g->children()) stack.push_back(ch.get());
    }
    return false;
}

}  // namespace

Monkey::Monkey(Engine& engine, EventSystem& events, long long eventCount, unsigned seed)
    : engine_(engine), events_(events), total_(eventCount), seed_(seed), rng_(seed) {
    engine_.AddSystem(*this);
    // The sink only queues the text under the lock. Matching it here would touch findings_ and
    // scene_ from whichever thread is logging.
    Debug::SetSink([this](const LogLine& line) {
        std::lock_guard lock(logMutex_);
        pendingLines_.push_back(line.text);
    });
    SetCrashContext("monkey seed " + std::to_string(seed_) + ", before its first event");
}

Monkey::~Monkey() {
    // The sink captured `this`, so it has to go before the members it writes to are destroyed.
    Debug::SetSink(nullptr);
    if (Engine::Current() == &engine_) engine_.RemoveSystem(*this);
}

bool Monkey::done() const {
    // A game that looks stuck at the end is watched until it moves or the soft-lock is called.
    return softLocked_ ||
           (played_ >= total_ && gesture_ == Gesture::None && settleFrames_ <= 0 && !stuck_);
}

void Monkey::SceneChanged() {
    // The finger and keys belonged to the old scene's controls; the new one starts untouched.
    if (gesture_ == Gesture::Key) Input::QueueKey(key_, false);
    // The release goes to the gesture's end point even if the drag was only part of the way there.
    if (gesture_ == Gesture::Tap || gesture_ == Gesture::Drag || gesture_ == Gesture::Joystick)
        events_.PointerUp(to_.x, to_.y, kPointer);
    gesture_ = Gesture::None;
    // A new scene gets the full soft-lock time again.
    stuckSince_ = Time::unscaledTime;
    scene_ = engine_.scene().name();
    ++scenesVisited_[scene_];
}

void Monkey::BeginFrame() {
    std::vector<std::string> lines;
    {
        // The lock is held for the swap alone, so a logging thread never waits for the matching.
        std::lock_guard lock(logMutex_);
        lines.swap(pendingLines_);
    }
    // Lines are taken before the soft-lock test, so errors logged after a soft-lock are still
    // noted.
    for (auto& l : lines) TakeLogLine(l);
    if (softLocked_) return;
    // Runs on every frame until a soft-lock is found, also in the middle of a gesture and while
    // settling, so the stuck time has no gaps.
    CheckSoftLock();
    if (softLocked_) return;

    if (gesture_ != Gesture::None) return StepGesture();
    if (played_ >= total_) {
        --settleFrames_;
        return;
    }
    // The pause was drawn when the event started but counts down only once its gesture is over.
    if (idleFrames_ > 0) {
        --idleFrames_;
        return;
    }
    StartEvent();
}

std::vector<Monkey::Control> Monkey::UsableControls() const {
    std::vector<Control> out;
    const ScreenRect screen = ui::ScreenArea();
    for (const UiElement& e : events_.Elements()) {
        if (!e.raycastable || e.rect.width < 1 || e.rect.height < 1) continue;
        const Vector2 c = e.turn.Apply(e.rect.center());
        if (!screen.Contains(c)) continue;
        // Covered by something drawn over it: a finger there reaches the cover instead.
        if (events_.Raycast(c) != e.object) continue;
        GameObject* h = HandlerOf(e.object);
        if (!h || !Usable(*h)) continue;
        // Several elements can lead to one handler, such as a button's picture and its label. The
        // first one found gives the rectangle, and the control is not made likelier to be picked.
        if (std::any_of(out.begin(), out.end(), [&](auto& o) { return o.object == h; })) continue;
        // A turned control is tapped where its middle is drawn.
        out.push_back(
            {h,
             {c.x - e.rect.width * 0.5f, c.y - e.rect.height * 0.5f, e.rect.width, e.rect.height}});
    }
    return out;
}

Vector2 Monkey::RandomPoint(const ScreenRect& r, float share) {
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    const Vector2 c = r.center();
    // A share of 1 spans the whole rectangle: with width 800 and centre 400, x falls between 0 and
    // 800. The braces fix the order of the two draws, x before y.
    return {c.x + u(rng_) * r.width * share, c.y + u(rng_) * r.height * share};
}

void Monkey::StartEvent() {
    // Counted before the event plays, so events are numbered from 1 and a finding with event 0
    // came before the first.
    ++played_;
    idleFrames_ = Below(12);
    const auto controls = UsableControls();
    // With controls on screen, 0 to 49 is a tap or joystick push, 50 to 64 a drag and 65 to 99 a
    // key. Without any, 0 to 49 falls through to the drag, making drags 65 in 100.
    const int roll = Below(100);
    std::string what;
    if (roll < 50 && !controls.empty()) {
        const Control& c = controls[Below(static_cast<int>(controls.size()))];
        // The very centre is what the control itself was hit at; a finger lands near it.
        from_ = to_ = c.rect.center();
        if (auto* j = c.object->GetComponent<Joystick>().get()) {
            gesture_ = Gesture::Joystick;
            // The push may end outside the stick's own rectangle: at width 100 it goes up to 150
            // to either side.
            std::uniform_real_distribution<float> u(-1.5f, 1.5f);
            to_ = {from_.x + u(rng_) * c.rect.width, from_.y + u(rng_) * c.rect.height};
            gestureFrames_ = 10 + Below(80);
            what = "push the joystick '" + j->gameObject().path() + "'";
        } else {
            gesture_ = Gesture::Tap;
            gestureFrames_ = 1 + Below(3);
            what = "tap '" + c.object->path() + "'";
        }
    } else if (roll < 65) {
        const ScreenRect screen = ui::ScreenArea();
        from_ = controls.empty() ? RandomPoint(screen, 1)
                                 : controls[Below(static_cast<int>(controls.size()))].rect.center();
        to_ = RandomPoint(screen, 1);
        gesture_ = Gesture::Drag;
        gestureFrames_ = 3 + Below(20);
        what = "drag from (" + std::to_string(int(from_.x)) + ", " + std::to_string(int(from_.y)) +
               ") to (" + std::to_string(int(to_.x)) + ", " + std::to_string(int(to_.y)) + ")";
    } else {
        key_ = Below(40) == 0 ? kLevelKeys[Below(2)] : kKeys[Below(std::size(kKeys))];
        gesture_ = Gesture::Key;
        gestureFrames_ = 1 + Below(40);
        what = "key " + key_;
    }
    // Set before the press below, so a crash inside a handler is reported with the event that
    // caused it.
    SetCrashContext("monkey seed " + std::to_string(seed_) + ", event " + std::to_string(played_) +
                    " of " + std::to_string(total_) + " in scene " + scene_ + ": " + what);
    step_ = 0;
    if (gesture_ == Gesture::Key)
        Input::QueueKey(key_, true);
    else
        events_.PointerDown(from_.x, from_.y, kPointer);
}

void Monkey::StepGesture() {
    ++step_;
    if (gesture_ == Gesture::Drag || gesture_ == Gesture::Joystick) {
        // With 4 gesture frames the finger is at 0.25, 0.5, 0.75 and then 1 of the way, so it has
        // reached to_ when it is lifted in that same step.
        const float t = std::min(1.0f, static_cast<float>(step_) / gestureFrames_);
        events_.PointerMove(from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t,
                            kPointer);
    }
    if (step_ < gestureFrames_) return;
    if (gesture_ == Gesture::Key)
        Input::QueueKey(key_, false);
    else
        events_.PointerUp(to_.x, to_.y, kPointer);
    gesture_ = Gesture::None;
}

void Monkey::CheckSoftLock() {
    const double now = Time::unscaledTime;
    const bool waiting = engine_.scheduler().TimedWaitPending(Time::timeScale > 0);
    // Any one of the three is enough to count as not stuck. The tutorial search walks the scene
    // and runs only when the other two fail.
    stuck_ = !(waiting || !UsableControls().empty() || TutorialShowing(engine_));
    if (!stuck_) {
        stuckSince_ = now;
        return;
    }
    // The epsilon absorbs rounding in the summed frame times: 1800 frames of 1/60 s may add up to
    // a hair under 30 and must still count as 30.
    if (now - stuckSince_ + Time::kEpsilon < kSoftLockSeconds) return;
    // Never cleared again, so the soft-lock is noted once and BeginFrame plays nothing more.
    softLocked_ = true;
    Note("soft-lock", "for " + std::to_string(static_cast<int>(kSoftLockSeconds)) +
                          " s no on-screen control was usable, no scene change came and nothing "
                          "waited on the clock");
}

void Monkey::TakeLogLine(const std::string& text) {
    for (const LinePattern& p : kPatterns) {
        // rfind from position 0 can match only at the very start, which makes it a prefix test.
        const bool match =
            p.prefix ? text.rfind(p.text, 0) == 0 : text.find(p.text) != std::string::npos;
        // The first matching pattern wins, so a line that fits several gives one finding.
        if (match) return Note(p.kind, text);
    }
}

void Monkey::Note(const std::string& kind, const std::string& text) {
    // A repeat of the same kind and text only raises the count; scene, time, frame and event stay
    // those of the first occurrence.
    for (Finding& f : findings_)
        if (f.kind == kind && f.text == text) {
            ++f.count;
            return;
        }
    findings_.push_back({kind, text, scene_, Time::unscaledTime, Time::frameCount, played_, 1});
}

int Monkey::Report(std::ostream& out) const {
    out << "monkey: seed " << seed_ << ", " << played_ << " of " << total_ << " events, scenes";
    for (auto& [name, times] : scenesVisited_) out << " " << name << " (" << times << ")";
    if (quits_ > 0)
        out << ", started over after quitting " << quits_ << (quits_ == 1 ? " time" : " times");
    out << "\n";
    for (const Finding& f : findings_) {
        char at[64];
        std::snprintf(at, sizeof at, "t=%.3f f=%lld", f.time, f.frame);
        out << "monkey: " << f.kind << " in scene " << f.scene << " at " << at << " after event "
            << f.event << (f.count > 1 ? " (" + std::to_string(f.count) + " times)" : "") << ": "
            << f.text << "\n";
    }
    out << "monkey: " << findings_.size() << (findings_.size() == 1 ? " finding" : " findings")
        << "\n";
    // Counts distinct findings, not occurrences: one error logged five times adds 1.
    return static_cast<int>(findings_.size());
}

}  // namespace bb::app
