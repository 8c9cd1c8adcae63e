#include "platform/scene/scene_manager.h"

#include <filesystem>

#include "platform/core/json.h"
#include "platform/core/log.h"

namespace bb {
namespace fs = std::filesystem;
namespace {
SceneManager* g_current = nullptr;
constexpr int kStages = 5;  // parsed, then each quarter of the objects built

// Filled by static initialisers of other modules, read by loader threads afterwards.
std::vector<std::function<void(Scene&)>>& BuildSteps() {
    static std::vector<std::function<void(Scene&)>> steps;
    return steps;
}
}  // namespace

void SceneManager::AddBuildStep(std::function<void(Scene&)> step) {
    BuildSteps().push_back(std::move(step));
}

struct SceneManager::Job {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null for a load "now"
    std::thread worker;
    std::mutex m;
    std::condition_variable cv;
    int reached = 0;
    int granted = 0;
    bool open = false;  // the gate no longer holds the worker
    bool finished = false;
    float stageProgress = 0;  // progress at the last stage reached
    std::unique_ptr<Scene> result;
    std::vector<LoadIssue> issues;

    ~Job() {
        {
            std::lock_guard lock(m);
            open = true;
        }
        cv.notify_all();
        if (worker.joinable()) worker.join();
    }
    // Worker side: publish the stage, then wait for the main thread to let it go on.
    void Checkpoint(int stage, float progress, bool lockstep) {
        std::unique_lock lock(m);
        reached = stage;
        stageProgress = progress;
        if (!lockstep && op) op->progress_ = progress;
        cv.notify_all();
        if (lockstep) cv.wait(lock, [&] { return open || granted >= stage; });
    }
};

SceneManager::SceneManager(Engine& engine, std::string assetsDir, bool lockstep)
    : engine_(engine),
      assetsDir_(std::move(assetsDir)),
      lockstep_(lockstep),
      templates_(assetsDir_) {
    previous_ = g_current;
    g_current = this;
    engine_.AddSystem(*this);
}

SceneManager::~SceneManager() {
    queue_.clear();
    engine_.RemoveSystem(*this);
    g_current = previous_;
}

SceneManager* SceneManager::Current() {
    return g_current;
}

TemplateCache& SceneManager::Templates() {
    if (g_current) return g_current->templates_;
    static TemplateCache fallback("assets");
    return fallback;
}

std::string SceneManager::activeSceneName() {
    auto* e = Engine::Current();
    return e ? e->scene().name() : std::string();
}

std::string SceneManager::ScenePath(const std::string& name) const {
    return (fs::path(assetsDir_) / "scenes" / (name + ".json")).string();
}

bool SceneManager::Validate(const std::string& name) {
    // Names come from scene files and code; they must never reach outside the scenes folder.
    if (!IsSafeName(name)) {
        Debug::Log("Scene '" + name + "' couldn't be loaded: not a valid scene name");
        return false;
    }
    if (!fs::exists(ScenePath(name))) {
        Debug::Log("Scene '" + name + "' couldn't be loaded because it is not in " +
                   (fs::path(assetsDir_) / "scenes").string());
        return false;
    }
    return true;
}

void SceneManager::LoadScene(const std::string& name) {
    auto* sm = g_current;
    if (!sm) {
        Debug::Log("LoadScene('" + name + "'): no scene manager is running");
        return;
    }
    if (!sm->Validate(name)) return;
    auto job = std::make_unique<Job>();
    job->name = name;
    sm->queue_.push_back(std::move(job));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = name;
    auto* sm = g_current;
    if (!sm || !sm->Validate(name)) {
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    auto job = std::make_unique<Job>();
    job->name = name;
    job->op = op;
    Job& j = *job;
    const std::string file = sm->ScenePath(name);
    TemplateCache& templates = sm->templates_;
    const bool lockstep = sm->lockstep_;
    sm->queue_.push_back(std::move(job));
    j.worker =
        std::thread([&j, file, &templates, lockstep] { Work(j, file, templates, lockstep); });
    return op;
}

void SceneManager::Work(Job& job, const std::string& file, TemplateCache& templates,
                        bool lockstep) {
    Json root;
    LoadIssue issue;
    if (!ReadJsonFile(file, FileLimits{}, root, issue)) {
        job.issues.push_back(issue);
    } else {
        job.Checkpoint(1, 0.1f, lockstep);
        SceneBuilder b(file, templates);
        int stage = 1;
        b.onProgress = [&](size_t built, size_t total) {
            const float f = total ? static_cast<float>(built) / static_cast<float>(total) : 1.0f;
            // Stages 2..4 at each quarter; the last quarter ends with the load itself.
            while (stage < kStages - 1 && f >= static_cast<float>(stage) / (kStages - 1)) {
                ++stage;
                job.Checkpoint(stage, 0.1f + 0.8f * static_cast<float>(stage - 1) / (kStages - 1),
                               lockstep);
            }
            if (!lockstep && job.op) job.op->progress_ = 0.1f + 0.8f * f;
        };
        job.result = b.BuildScene(root);
        job.issues = b.issues();
        if (job.result)
            for (auto& step : BuildSteps()) step(*job.result);
    }
    std::lock_guard lock(job.m);
    job.finished = true;
    // In lockstep only the main thread shows progress, at frame boundaries, so a run repeats.
    if (!lockstep && job.op && job.result) job.op->progress_ = 0.9f;
    job.cv.notify_all();
}

bool SceneManager::Activate(Job& job) {
    for (auto& i : job.issues)
        if (!i.warning) Debug::Log(i.Format());
    if (!job.result) {
        Debug::Log("Scene '" + job.name + "' couldn't be loaded; the current scene stays");
        std::string why = "scene '" + job.name + "' (" + ScenePath(job.name) + ")";
        for (auto& i : job.issues)
            if (!i.warning) {
                why = i.Format();
                break;
            }
        failed_.push_back(why);
        if (job.op) {
            job.op->failed_ = true;
            job.op->done_ = true;
        }
        return false;
    }
    engine_.ReplaceScene(std::move(job.result));
    if (job.op) {
        job.op->progress_ = 1.0f;
        job.op->done_ = true;
    }
    return true;
}

bool SceneManager::LoadNow(const std::string& name) {
    if (!Validate(name)) return false;
    Job job;
    job.name = name;
    Work(job, ScenePath(name), templates_, false);
    return Activate(job);
}

void SceneManager::BeginFrame() {
    // One scene change a frame. A request made while it is carried out (an OnDestroy of the old
    // scene, an Awake of the new one) waits for the next frame, so a scene that loads itself
    // as it goes reloads once a frame instead of hanging the game.
    bool replaced = false;
    while (!queue_.empty() && !replaced) {
        Job& job = *queue_.front();
        if (!job.op) {
            Work(job, ScenePath(job.name), templates_, false);
        } else {
            std::unique_lock lock(job.m);
            if (lockstep_) {
                // One stage a frame: wait for the worker to reach the next stage, show its
                // progress, and let it go on to the one after.
                job.cv.wait(lock, [&] { return job.finished || job.reached > job.granted; });
                if (!job.finished) {
                    job.op->progress_ = job.stageProgress;
                    job.granted = job.reached;
                    job.cv.notify_all();
                    return;
                }
            }
            if (!job.finished) return;
            if (job.result) job.op->progress_ = 0.9f;
            lock.unlock();
            if (job.worker.joinable()) job.worker.join();
            if (!job.op->allowSceneActivation && job.result) return;
        }
        auto owned = std::move(queue_.front());
        queue_.pop_front();
        replaced = Activate(*owned);
    }
}

}  // namespace bb
