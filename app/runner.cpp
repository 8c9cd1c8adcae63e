/*
 * Takes the program from parsed options to an exit code. Run reads the script, opens a window if
 * the mode needs one, sets up the process-wide services, then builds the engine and its systems
 * and steps frames until a limit, a quit or a signal ends the loop. Scripted input enters through
 * a system of the engine, so commands travel inside the frame like real input. Failures met on the
 * way are counted or logged and turned into the exit code after the loop. Services hold bare
 * pointers to objects owned here, so they are detached before those objects die.
 */
#include "app/runner.h"

#include <epoxy/gl.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/monkey.h"
#include "app/window_presenter.h"
#include "frontend/volume_setting.h"
#include "platform/app/window.h"
#include "platform/core/application.h"
#include "platform/core/crash_report.h"
#include "platform/core/event_log.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/nav/nav_mesh_cache.h"
#include "platform/packages/ad_service.h"
#include "platform/packages/java_bridge.h"
#include "platform/packages/store_page.h"
#include "platform/scene/dump.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace bb::app {
namespace {

// The handler does nothing but set this flag, since little else is allowed inside a signal
// handler. The frame loop reads it at the top of each pass, so the current frame finishes and the
// reports and cleanup still run.
volatile std::sig_atomic_t g_interrupted = 0;
// Filled during static initialisation, so the time to the first frame has a starting point even if
// MarkProcessStart is not called.
std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();
void OnSignal(int) {
    g_interrupted = 1;
}

// Plays the script's commands at the input step of the first frame that reaches their time.
class ScriptPlayer : public System {
  public:
    ScriptPlayer(Engine& engine, std::vector<ScriptCommand> commands, std::string file)
        : engine_(engine), commands_(std::move(commands)), file_(std::move(file)) {}

    // Keys tapped in the previous frame are released before new commands play, so a tap holds its
    // key for one frame. Every command that has come due plays now, in list order: with steps of
    // 0.25 s, one at 0.6 plays when the clock reads 0.75. Kinds that need the pointer are queued
    // here for ProcessInput.
    void BeginFrame() override {
        for (auto& key : releaseNext_) Input::QueueKey(key, false);
        releaseNext_.clear();
        // The index only moves forward, so a command also waits for those before it in the list.
        // The epsilon keeps rounding in the summed clock from delaying a command by a frame.
        while (next_ < commands_.size() &&
               commands_[next_].at <= Time::unscaledTime + Time::kEpsilon)
            Play(commands_[next_++]);
    }
    // Clicks go first, then presses and lifts, then drags, whatever their order in the script
    // within one frame. Targets are looked up again through their references, and one that has
    // become null is skipped without counting as a failure.
    void ProcessInput() override {
        // A moved-from vector has no guaranteed contents, so the clear is what makes sure no click
        // is delivered twice.
        auto clicks = std::move(clicks_);
        clicks_.clear();
        for (auto& [line, target, refusable] : clicks) {
            auto* g = static_cast<GameObject*>(target.object());
            if (!g) continue;
            // The click is sent in either case; refusable just keeps a refusal from being counted.
            if (!Pointer::Click(*g) && !refusable)
                Fail(line, "nothing at '" + g->path() + "' took the click");
        }
        auto holds = std::move(holds_);
        holds_.clear();
        for (auto& h : holds) {
            auto* g = static_cast<GameObject*>(h.target.object());
            if (!g) continue;
            const bool taken = h.down ? Pointer::Hold(*g) : Pointer::LetGo(*g);
            if (!taken)
                Fail(h.line, h.down ? "nothing at '" + g->path() + "' could be pressed"
                                    : "no finger is down to lift");
        }
        auto drags = std::move(drags_);
        drags_.clear();
        for (auto& d : drags) {
            auto* a = static_cast<GameObject*>(d.from.object());
            auto* b = static_cast<GameObject*>(d.to.object());
            if (a && b && !Pointer::Drag(*a, *b))
                Fail(d.line, "nothing at '" + a->path() + "' could be dragged");
        }
    }
    int failures() const { return failures_; }

  private:
    struct PendingHold {
        int line;
        RefBase target;
        bool down;
    };
    struct PendingDrag {
        int line;
        RefBase from, to;
    };
    // Records a failure and lets the script go on, so one run can report several. The count makes
    // Run return 1.
    void Fail(int line, const std::string& what) {
        ++failures_;
        Debug::Log("script " + file_ + ":" + std::to_string(line) + ": " + what);
    }
    // Paths are looked up when the command plays, not when the script is read, so they can name
    // objects that appear during the run. A missing object is reported here, and callers just drop
    // the command on null.
    GameObject* Resolve(const ScriptCommand& c, const std::string& path) {
        GameObject* g = engine_.FindByPath(path, true);
        if (!g) Fail(c.line, "no object at '" + path + "'");
        return g;
    }
    void Play(const ScriptCommand& c) {
        switch (c.kind) {
            case ScriptCommand::Key:
                // Down sends a press, Up a release, and Tap a press now with its release left for
                // the next BeginFrame.
                if (c.action != ScriptCommand::Up) Input::QueueKey(c.key, true);
                if (c.action == ScriptCommand::Up) Input::QueueKey(c.key, false);
                if (c.action == ScriptCommand::Tap) releaseNext_.push_back(c.key);
                break;
            case ScriptCommand::Click:
                if (auto* g = Resolve(c, c.path)) {
                    // Activity is checked when the command plays, while the click itself is
                    // delivered later in ProcessInput.
                    if (!g->activeInHierarchy())
                        Fail(c.line, "'" + c.path + "' is not active");
                    else
                        clicks_.push_back({c.line, RefBase(g), false});
                }
                break;
            // A finger tapping where a control is, whether or not it can be used now: a game
            // that lights one of several buttons is played blind by tapping them all.
            case ScriptCommand::TapAt:
                // A path that finds nothing is still a failure; being refusable excuses just a
                // click that nobody takes.
                if (auto* g = Resolve(c, c.path)) clicks_.push_back({c.line, RefBase(g), true});
                break;
            case ScriptCommand::Drag: {
                // Both ends are looked up before either is tested, so two bad paths give two
                // messages.
                auto* a = Resolve(c, c.path);
                auto* b = Resolve(c, c.path2);
                if (a && b) drags_.push_back({c.line, RefBase(a), RefBase(b)});
                break;
            }
            case ScriptCommand::Press:
            case ScriptCommand::Release:
                if (auto* g = Resolve(c, c.path))
                    holds_.push_back({c.line, RefBase(g), c.kind == ScriptCommand::Press});
                break;
            case ScriptCommand::Place:
                // Takes effect at once, ahead of the clicks, holds and drags waiting for
                // ProcessInput.
                if (auto* g = Resolve(c, c.path)) g->transform().SetPosition({c.x, c.y, c.z});
                break;
        }
    }

    Engine& engine_;
    std::vector<ScriptCommand> commands_;
    std::string file_;
    // Index of the first command not yet played.
    size_t next_ = 0;
    std::vector<std::string> releaseNext_;
    struct PendingClick {
        int line;
        RefBase target;
        bool refusable;
    };
    std::vector<PendingClick> clicks_;
    std::vector<PendingHold> holds_;
    std::vector<PendingDrag> drags_;
    int failures_ = 0;
};

// A script is a short text file. A device or a pipe is read too, but only up to the bound,
// so pointing --script at something endless is refused instead of eating memory.
constexpr std::streamsize kMaxScriptBytes = 1 << 20;

// On false, error holds the message for the user and text must not be used.
bool ReadScript(const std::string& file, std::string& text, std::string& error) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on some systems and fail only on reading, so it is
    // ruled out first. The error code overload does not throw; a missing path gives false and is
    // reported by the open below.
    if (std::filesystem::is_directory(file, ec)) {
        error = "the script " + file + " is a folder, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + file;
        return false;
    }
    // One byte more than the limit is asked for, to tell a full script from one too long: 1048576
    // bytes pass, while 1048577 are refused without reading further.
    text.resize(kMaxScriptBytes + 1);
    in.read(text.data(), kMaxScriptBytes + 1);
    // A script shorter than the buffer sets the end and fail bits, which is normal here; the bad
    // bit alone means a real read error.
    if (in.bad()) {
        error = "cannot read the script " + file;
        return false;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (static_cast<std::streamsize>(text.size()) > kMaxScriptBytes) {
        error = "the script " + file + " is longer than 1 MiB; a script is a short text file";
        return false;
    }
    return true;
}

// Writes the scene as JSON with the event log added under "events". It needs the scene alive, so
// Run calls it before the engine goes.
bool WriteDump(const std::string& file, const Scene& scene) {
    std::ofstream out(file);
    if (!out) {
        std::cerr << "brumbolt: cannot write the dump to " << file << "\n";
        return false;
    }
    Json dump = DumpScene(scene);
    Json events = Json::array();
    for (const EventRecord& e : EventLog::All())
        events.push_back(
            {{"time", e.time}, {"frame", e.frame}, {"kind", e.kind}, {"details", e.details}});
    dump["events"] = std::move(events);
    out << dump.dump(2) << "\n";
    return static_cast<bool>(out);
}

}  // namespace

void MarkProcessStart() {
    g_processStart = std::chrono::steady_clock::now();
}

int Run(const Options& o, RunMode mode) {
    if (!std::filesystem::is_directory(o.assetsDir + "/scenes")) {
        std::cerr << "brumbolt: no scenes/ folder in the assets folder " << o.assetsDir << "\n";
        return 2;
    }
    // The script is read and parsed before a window or service is opened, so a usage error can
    // return 2 with nothing to undo.
    std::vector<ScriptCommand> commands;
    if (!o.script.empty()) {
        std::string text, error;
        if (!ReadScript(o.script, text, error)) {
            std::cerr << "brumbolt: " << error << "\n";
            return 2;
        }
        try {
            commands = ParseScript(text, o.script);
        } catch (const UsageError& e) {
            std::cerr << "brumbolt: " << e.what() << "\n";
            return 2;
        }
    }

    // Declared outside the engine's block so that it outlives the presenter, which keeps a
    // reference to it and clears its callbacks when destroyed.
    std::unique_ptr<Window> window;
    if (mode == RunMode::Windowed || mode == RunMode::Screenshot || mode == RunMode::Bench) {
        WindowOptions wo;
        wo.offscreen = mode == RunMode::Screenshot;
        wo.vsync = mode == RunMode::Windowed;
        wo.offscreenWithoutDisplay = mode == RunMode::Bench;
        std::string error;
        window = Window::Open(wo, error);
        if (!window) {
            // Screenshot and Bench have no result without a window, so they stop here. Windowed
            // goes on as RealTimeHeadless, and mode has to change before the flags below are
            // worked out from it.
            if (mode != RunMode::Windowed) {
                std::cerr << "brumbolt: " << error << "\n";
                return 1;
            }
            std::cout
                << "brumbolt: " << error
                << "; playing headless in real time instead (see "
                   "`brumbolt --headless --scene Menu --seconds 10` and `brumbolt --screenshot "
                   "menu.png --seconds 2`)\n";
            mode = RunMode::RealTimeHeadless;
        }
    }
    // RealTimeHeadless belongs to neither this group nor the measured one: its frames last o.dt,
    // but its scenes load freely and its loop sleeps between frames.
    const bool fixedStep = mode == RunMode::Headless || mode == RunMode::Screenshot;
    // With no display the window is offscreen and has no vsync to hold it back.
    const bool paced = mode == RunMode::RealTimeHeadless;
    const bool measured = mode == RunMode::Windowed || mode == RunMode::Bench;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Debug::SetEcho(true);
    EventLog::SetTrace(o.trace);
    // Seeded before the engine and the first scene exist, so that random draws made while loading
    // follow the seed too.
    Random::InitState(o.seed);
    std::string dataDir = o.dataDir.empty() ? SettingsStore::DefaultDirectory() : o.dataDir;
    // Set only for a folder created below, so a folder given by the user or the default one is
    // never deleted at the end.
    bool ownDataDir = false;
    // The monkey plays on progress of its own, never the player's.
    if (o.monkey > 0 && o.dataDir.empty()) {
        std::string folder =
            (std::filesystem::temp_directory_path() / "brumbolt-monkey-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why the string is writable and
        // is used as the path afterwards.
        if (!mkdtemp(folder.data())) {
            std::cerr << "brumbolt: cannot make a data folder for the monkey in "
                      << std::filesystem::temp_directory_path().string() << "\n";
            return 1;
        }
        dataDir = folder;
        ownDataDir = true;
        std::cout << "monkey: data folder " << dataDir << "\n";
    }
    PlayerPrefs::Open(dataDir);
    brumbolt::VolumeSetting::Apply();
    // Every button press in every scene is heard; the tap is the game's own sound file.
    if (const std::string tap = o.assetsDir + "/sounds/tap.wav"; std::filesystem::exists(tap))
        Button::tapSound = AudioClip::FromFile("sounds/tap.wav", tap);
    // Beside the settings store, where a player (or a bug report) finds it.
    InstallCrashReport(dataDir);
    // A level's walkers pay the mesh build once per install; later loads read it back.
    NavMeshCache::SetDirectory((std::filesystem::path(dataDir) / "navmesh").string());
    AdService::Instance().SetRewardedPlacements(o.rewardedAds);
    AdService::Instance().SetInterstitialCap(o.adCap);
    if (o.storeHost) StorePage::SetHost(*o.storeHost);
    // The backend is a borrowed pointer, so each way out from here sets it back to null before the
    // window is destroyed.
    if (window) Application::SetBackend(window.get());
    // Java answers only on Android; elsewhere the bridge records and sharing uses the clipboard.
    JavaBridge::SetBackend(AndroidJavaBackend());

    int code = 0;
    {
        // This block ends the engine and its systems before the settings are closed on the normal
        // way out. Locals die in reverse order, so the engine, declared first, outlives everything
        // that refers to it.
        Engine engine;
        // Fixed-step runs load in lockstep so they repeat exactly; the game loads freely.
        SceneManager scenes(engine, o.assetsDir, /*lockstep=*/fixedStep);
        // The UI's event system before the script, so a script's click is raycast like a finger.
        EventSystem events(engine);
        ScriptPlayer script(engine, std::move(commands), o.script);
        // The player does not unregister itself, so both ways out of this block remove it by hand
        // while the engine still exists.
        engine.AddSystem(script);
        // Adverts play for a fixed stretch of the frame's real time: fixed-step runs repeat.
        AdPlayback ads(engine);
        std::unique_ptr<Monkey> monkey;
        if (o.monkey > 0) monkey = std::make_unique<Monkey>(engine, events, o.monkey, o.seed);
        std::unique_ptr<WindowPresenter> presenter;
        if (window) presenter = std::make_unique<WindowPresenter>(engine, *window, o.assetsDir);
        // A picture or a frame rate of a window that draws nothing would be a false result.
        const bool undrawable = presenter && !presenter->ready() && mode != RunMode::Windowed;
        if (undrawable) std::cerr << "brumbolt: the window cannot draw (see the log above)\n";
        // If the window cannot draw, the scene is not loaded at all. Windowed mode is let through
        // even then.
        if (undrawable || !scenes.LoadNow(o.scene)) {
            engine.RemoveSystem(script);
            Application::SetBackend(nullptr);
            PlayerPrefs::Close();
            return 1;
        }
        // A negative value means no frame limit. Bench takes its own count and ignores o.frames.
        const long long frames = mode == RunMode::Bench ? o.benchFrames : o.frames.value_or(-1);
        const double defaultSeconds = mode == RunMode::Headless ? 10.0 : -1.0;
        // A frame count, a benchmark or the monkey switches the time limit off. Otherwise
        // o.seconds counts, and without it a headless run stops after 10 seconds while the other
        // modes have no limit.
        const double seconds =
            o.frames || mode == RunMode::Bench || monkey ? -1 : o.seconds.value_or(defaultSeconds);
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        auto next = last;
        const auto loopStart = last;
        double firstFrameMs = -1;
        long long drawn = 0;  // an interrupted benchmark reports the frames it did draw
        for (long long f = 0;; ++f) {
            // This has to come before the quit test below: it clears the request, so the monkey's
            // run goes on with the starting scene loaded again.
            if (engine.quitRequested && monkey && !monkey->done()) {
                // A player who quits comes back: the monkey starts the game over and plays on.
                Debug::Log("Application.Quit");
                engine.quitRequested = false;
                monkey->GameQuit();
                SceneManager::LoadScene(o.scene);
            }
            if (g_interrupted || engine.quitRequested) break;
            // Tested before the frame runs, so a limit of 3 runs f = 0, 1 and 2, and a limit of 0
            // runs none.
            if (frames >= 0 && f >= frames) break;
            if (monkey && monkey->done()) break;
            // The limit is in game time, not wall time, so a headless run can finish 10 seconds
            // much sooner. The epsilon avoids an extra frame when the summed steps fall just
            // short.
            if (seconds >= 0 && Time::unscaledTime >= seconds - Time::kEpsilon) break;
            if (window) {
                if (!window->PumpEvents()) break;
                if (window->suspended()) {
                    window->WaitWhileSuspended();
                    last = Clock::now();  // the time away is not game time
                    next = last;
                }
            }
            double dt = o.dt;
            if (measured) {
                auto now = Clock::now();
                dt = std::chrono::duration<double>(now - last).count();
                last = now;
            }
            engine.Frame(dt);
            // Only measured modes show their frames; a screenshot run ends each one unshown.
            if (window && measured)
                window->Present();
            else if (window)
                window->EndUnshownFrame();
            ++drawn;
            if (firstFrameMs < 0 && window) {
                // Drawing calls return before the GPU has done the work, so the benchmark waits
                // here to time a finished frame.
                if (mode == RunMode::Bench) glFinish();
                firstFrameMs =
                    std::chrono::duration<double, std::milli>(Clock::now() - g_processStart)
                        .count();
            }
            // Read on every pass, so a rate the game changes while running takes effect at the
            // next frame.
            const int fps = Application::targetFrameRate();
            if (paced || (mode == RunMode::Windowed && fps > 0)) {
                const double frame = paced ? o.dt : 1.0 / fps;
                // Deadlines build on each other rather than on the moment of waking, so a sleep
                // that runs over shortens the next one instead of slowing the game. At 60 frames
                // per second each step is 16666 microseconds.
                next += std::chrono::microseconds(static_cast<long long>(frame * 1e6));
                // A late frame drops the lost time instead of being followed by a rush of short
                // ones. With 20 ms frames, one that takes 70 ms leaves the deadline 50 ms behind,
                // and it is moved up to now.
                if (next < Clock::now()) next = Clock::now();
                std::this_thread::sleep_until(next);
            }
        }
        if (Application::quitRequested()) Debug::Log("Application.Quit");
        if (mode == RunMode::Bench && window) {
            // Waits for drawing still queued, so the total covers all the frames counted. The
            // clock started after the first scene was loaded; 300 frames in 5 seconds give 60.0
            // per second and 16.67 ms each.
            glFinish();
            const double secs = std::chrono::duration<double>(Clock::now() - loopStart).count();
            std::printf(
                "%lld frames of scene %s at %dx%d%s: %.1f frames per second (%.2f ms a frame); "
                "first frame drawn %.0f ms after start\n",
                drawn, o.scene.c_str(), window->width(), window->height(),
                window->offscreen() ? " (offscreen)" : "", secs > 0 ? drawn / secs : 0.0,
                drawn > 0 ? secs * 1000 / drawn : 0.0, firstFrameMs);
        }
        if (mode == RunMode::Screenshot) {
            std::string error;
            // The window is certainly there, since a screenshot run that could not open one has
            // already returned.
            if (!window->SaveScreenshot(o.screenshot, error)) {
                std::cerr << "brumbolt: cannot write the screenshot " << o.screenshot << ": "
                          << error << "\n";
                code = 1;
            }
        }
        // The first scene loaded, or Run would have returned above; these are failures from loads
        // during play.
        for (auto& why : scenes.failedLoads()) {
            std::cerr << "brumbolt: a scene failed to load: " << why << "\n";
            code = 1;
        }
        engine.ReportRepeats();
        if (!o.dump.empty() && !WriteDump(o.dump, engine.scene())) code = 1;
        if (script.failures() > 0) code = 1;
        if (monkey) {
            // A result above zero sets the code to 1, which also keeps the monkey's data folder
            // below.
            if (monkey->Report(std::cout) > 0) code = 1;
            monkey.reset();
        }
        presenter.reset();
        engine.RemoveSystem(script);
    }
    Application::SetBackend(nullptr);
    // The settings are closed before the folder that holds them may be removed.
    PlayerPrefs::Close();
    // A clean monkey run leaves nothing behind; one with findings keeps its progress to look at.
    if (ownDataDir && code == 0) {
        // An error while deleting is ignored, so leftover files do not turn a good run into a
        // failed one.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    return code;
}

}  // namespace bb::app
