#pragma once
// The monkey: a seeded stream of random fingers and keys played into the running game, as a
// restless child would play it, watching for what should never happen. Taps go to controls a
// player could use right now (shown, not covered, interactable); drags start anywhere on the
// UI; the joystick is pushed about; keys are pressed and held. It follows the game through
// its scene changes and notes, as findings:
//   - error lines in the log (an exception at a callback, a failed call, a scene that could
//     not be loaded) and missing-reference lines;
//   - a soft-lock: 30 s of run time in which no on-screen control was usable, no scene change
//     came and nothing was waiting on the clock (a timed wait, a delayed call or destroy),
//     outside a frozen tutorial page.
// A crash is the crash report's to tell: the monkey names its seed and event for it.
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/event_system.h"

namespace bb::app {

class Monkey : public System {
  public:
    Monkey(Engine& engine, EventSystem& events, long long eventCount, unsigned seed);
    ~Monkey() override;
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Every event played and the game given a moment after the last, or a soft-lock found.
    bool done() const;
    // Writes the findings and what was visited; the number of findings.
    int Report(std::ostream& out) const;

    // The game asked to quit and is being started over.
    void GameQuit() { ++quits_; }

    void BeginFrame() override;
    void SceneChanged() override;

    // How long nothing may be usable before the game counts as stuck.
    static constexpr double kSoftLockSeconds = 30;

  private:
    struct Control {
        GameObject* object;
        ScreenRect rect;
    };
    struct Finding {
        std::string kind;  // "error line", "missing reference", "soft-lock"
        std::string text;
        std::string scene;
        double time = 0;
        long long frame = 0;
        long long event = 0;
        int count = 0;
    };
    enum class Gesture { None, Tap, Drag, Joystick, Key };

    std::vector<Control> UsableControls() const;
    void StartEvent();
    void StepGesture();
    void CheckSoftLock();
    void Note(const std::string& kind, const std::string& text);
    void TakeLogLine(const std::string& text);
    Vector2 RandomPoint(const ScreenRect& r, float share);
    int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    Engine& engine_;
    EventSystem& events_;
    long long total_;
    unsigned seed_;
    std::mt19937 rng_;
    long long played_ = 0;
    int idleFrames_ = 0;
    int settleFrames_ = 60;

    Gesture gesture_ = Gesture::None;
    int gestureFrames_ = 0;
    Vector2 from_{0, 0}, to_{0, 0};
    int step_ = 0;
    std::string key_;

    std::string scene_;
    std::map<std::string, int> scenesVisited_;
    double stuckSince_ = 0;
    bool softLocked_ = false;
    bool stuck_ = false;  // nothing usable or waiting at the last look
    int quits_ = 0;

    mutable std::mutex logMutex_;  // the log may be written from the loader thread
    std::vector<std::string> pendingLines_;
    std::vector<Finding> findings_;
};

}  // namespace bb::app
