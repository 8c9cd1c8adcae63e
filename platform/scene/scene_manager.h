#pragma once
// Loading scenes by name, at once (taking effect at the start of the next frame, requests carried
// out in order, one scene change a frame) or in the background: parsed and built on a loader
// thread, adopted on the main thread. Everything of the old scene is destroyed on a change; a load
// that fails leaves the running scene as it was.
//
// In lockstep mode (the headless runner and tests) the loader thread moves one stage per frame
// and the main thread waits for it, so a background load takes the same frames on every run.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/scene/scene_file.h"

namespace bb {

class AsyncOperation {
  public:
    // 0 to 0.9 while loading, 0.9 when ready to replace the running scene, 1 when it has.
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }
    // When false, a finished load waits at 0.9 until it is set again.
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    std::atomic<float> progress_{0};
    bool done_ = false;
    bool failed_ = false;
    std::string name_;
};

class SceneManager : public System {
  public:
    SceneManager(Engine& engine, std::string assetsDir, bool lockstep = true);
    ~SceneManager() override;

    static SceneManager* Current();
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::string activeSceneName();
    static TemplateCache& Templates();
    // Work done on every scene once it is built and before it replaces the running one, on
    // the loader thread for a background load (navigation meshes are built here). A step
    // reads the detached scene; it must not touch the running one.
    static void AddBuildStep(std::function<void(Scene&)> step);

    // Loads now, outside the frame (the first scene of a run, tests); false on failure, with
    // the reasons in the log.
    bool LoadNow(const std::string& name);
    const std::string& assetsDir() const { return assetsDir_; }
    std::string ScenePath(const std::string& name) const;

    void BeginFrame() override;

    // Every load of this run that failed, one line each naming the file and the fault; a run
    // that reports success must have none.
    const std::vector<std::string>& failedLoads() const { return failed_; }

  private:
    struct Job;
    bool Validate(const std::string& name);
    static void Work(Job& job, const std::string& file, TemplateCache& templates, bool lockstep);
    bool Activate(Job& job);

    Engine& engine_;
    std::string assetsDir_;
    bool lockstep_;
    TemplateCache templates_;
    std::deque<std::unique_ptr<Job>> queue_;
    std::vector<std::string> failed_;
    SceneManager* previous_ = nullptr;
};

}  // namespace bb
