#pragma once
// The engine: the running scene, the frame, and the lists of components each hook reaches.
//
// One Frame(real_dt), in this order:
//   1. scene loads requested last frame, in request order (systems' BeginFrame)
//   2. Awake/OnEnable ran when objects were made or activated; Start before a first Update
//   3. fixed steps of 0.02 s game time: FixedUpdate, the physics step, trigger callbacks
//   4. input for the frame: keys, then pointer events to the UI
//   5. Update
//   6. timed sequences and delayed calls that are due
//   7. LateUpdate, then drawing and OnGUI
//   8. end-of-frame resumptions, then pending destroys
// Changes to the tree made during a walk take effect for the walk's next run: objects made this
// frame act from the next, objects destroyed go at the end of the frame.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace bb {

struct OpInfo;

class Scene {
  public:
    explicit Scene(std::string name = "") : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // While a scene is being built (maybe off the main thread) it is detached: no hooks run.
    GameObject& AddRoot(std::unique_ptr<GameObject> g);
    // Unique for the whole run: tells a scene from the one that replaced it, even at the same
    // address, so settings that belong to one scene can lapse with it.
    uint64_t serial() const { return serial_; }

  private:
    friend class Engine;
    friend class Transform;
    static uint64_t NextSerial() {
        static std::atomic<uint64_t> next{0};
        return ++next;
    }
    uint64_t serial_ = NextSerial();
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Services that join the frame at fixed points (scene manager, physics, UI, window).
class System {
  public:
    virtual ~System() = default;
    virtual void BeginFrame() {}              // step 1
    virtual void FixedStep(double /*dt*/) {}  // step 3, after FixedUpdate
    virtual void ProcessInput() {}            // step 4, after the keys
    virtual void Draw() {}                    // step 7, after LateUpdate
    virtual void SceneChanged() {}            // after the running scene was replaced
    // The engine is going away: its objects are gone already. A service the engine did not
    // make (physics, navigation) lets go of it here and may delete itself.
    virtual void EngineStopped() {}
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get();  // throws when no engine exists

    void Frame(double realDt = 1.0 / 60.0);
    void RunFrames(int n, double dt = 1.0 / 60.0);

    Scene& scene() { return *scene_; }
    // Replaces the running scene at once: the old one is destroyed whole, then the new one's
    // objects are adopted and get Awake/OnEnable, in file order, once the whole tree is in place
    // (tags, activity). Used by the scene manager at step 1.
    void ReplaceScene(std::unique_ptr<Scene> next);
    // Adds a built object to the running scene (under `parent`, or as a root, at the world
    // `pose` when one is given) and wakes it.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    GameObject& Adopt(std::unique_ptr<GameObject> g, Transform* parent = nullptr,
                      const Pose* pose = nullptr);

    void Destroy(Object& target);
    void Destroy(Object& target, double delay);

    Scheduler& scheduler() { return scheduler_; }
    void AddSystem(System& s);
    void RemoveSystem(System& s);
    std::function<void()> onFrameEnd;  // for tools that watch every frame (the runner's script)

    // Hierarchy path lookup; `includeInactive` for tools such as the runner's script.
    GameObject* FindByPath(std::string_view path, bool includeInactive) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    GameObject* FindByName(std::string_view name) const;

    // Runs `fn` as one callback boundary: an exception is reported as one developer line
    // naming the component and the object, and the caller goes on.
    template <class F>
    bool Guard(Component* context, const char* what, F&& fn) {
        try {
            fn();
            return true;
        } catch (...) {
            Report(context, what, std::current_exception());
            return false;
        }
    }
    void Report(Component* context, const char* what, std::exception_ptr e);
    // Writes how often each missing-reference line came again since it was first written, then
    // starts afresh; at scene end, engine end and when the runner dumps the scene.
    void ReportRepeats();
    // The developer line for a missing reference, with the field named when it can be found.
    std::string DescribeMissing(const void* handle, Component* context, const char* what) const;

    // Calls an operation found by name, with its argument converted; false when it failed.
    bool CallOp(Component& c, const OpInfo& op, const Value& arg, const char* what);

    // Physics and UI call these to reach behaviours; see the frame notes above.
    void SendTrigger(GameObject& g, Hook hook, Collider& other);
    void SendCollision(GameObject& g, Collision& c);

    // Internal, used by GameObject and Component.
    void OnAttached(Component& c);
    void OnActiveChanged(GameObject& g);
    void OnEnabledChanged(Component& c);
    void OnTagChanged(GameObject& g, const std::string& oldTag);
    void QueueDestroy(Object& target);
    bool quitRequested = false;
    bool guiEnabled = false;  // the window runs OnGUI; headless runs do not

  private:
    friend class Transform;
    void AdoptTree(GameObject& g, bool parentActive, std::vector<RefBase>& order);
    void Wake(const std::vector<RefBase>& order);
    void Mark(GameObject& g, bool parentActive, std::vector<RefBase>& changed);
    void Propagate(GameObject& g, bool parentActive);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void Refresh(Component& c);
    void RunStarts();
    void RunList(HookList which, void (Component::*hook)(), const char* name);
    void Compact(HookList which);
    void FlushDestroys();
    void DestroyNow(GameObject& g);
    void DestroyComponentNow(Component& c);
    void List(Component& c);  // into the per-hook lists its class overrides
    void Unlist(Component& c);
    void CollectSubtree(GameObject& g, std::vector<GameObject*>& out);
    void EndRoutines(GameObject& g);

    std::unique_ptr<Scene> scene_;
    Scheduler scheduler_;
    std::vector<System*> systems_;
    std::vector<Component*> lists_[static_cast<int>(HookList::Count)];
    size_t holes_[static_cast<int>(HookList::Count)] = {};
    std::vector<RefBase> startQueue_;
    std::vector<RefBase> destroyQueue_;
    std::unordered_map<std::string, std::map<uint64_t, GameObject*>> tags_;
    double fixedAccumulator_ = 0;
    std::unordered_map<std::string, long long> missingSeen_;
    std::vector<std::string> missingOrder_;
    Engine* previous_ = nullptr;
};

// Game-facing shortcuts to the running engine.
void Destroy(Object& target);
void Destroy(Object& target, double delay);
void Destroy(const RefBase& target);  // an empty handle is a no-op
void Destroy(const RefBase& target, double delay);

}  // namespace bb
