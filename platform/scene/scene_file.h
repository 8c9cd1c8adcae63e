#pragma once
// Scene and template files: JSON read defensively (sizes and nesting bounded, every wrong value
// a load error naming the file and the JSON path), built into objects through the registry.
// Building touches no engine state, so it can run on a loader thread; the engine adopts the
// result on the main thread.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bb {

struct LoadIssue {
    std::string file;
    std::string path;  // JSON path, "objects[0].components[1].fields.mass"
    std::string message;
    bool warning = false;
    std::string Format() const;  // "FILE: PATH: error: MESSAGE"
};

struct FileLimits {
    size_t maxBytes = 32u << 20;
    int maxJsonDepth = 128;
    int maxObjectDepth = 64;
    size_t maxObjects = 200000;
    // Templates inside templates (instances and template fields alike), counted from the file.
    int maxTemplateDepth = 16;
};

// Reads and parses a JSON file within the limits; on failure returns false with one issue.
bool ReadJsonFile(const std::string& file, const FileLimits& limits, Json& out, LoadIssue& issue);
// The same for text already in memory; `file` only names it in the issue.
bool ReadJsonText(const std::string& file, const std::string& text, const FileLimits& limits,
                  Json& out, LoadIssue& issue);

// A name that can safely become a file name under the assets folder: letters, digits, space,
// '_', '-', '.', not starting with '.'.
bool IsSafeName(const std::string& name);
// A relative path of safe names joined by '/'.
bool IsSafeRelativePath(const std::string& path);

class SceneBuilder;
struct CheckedTemplate;

// Templates by name ("Crate", "levels/level1": a path under templates/), parsed once and shared
// (thread-safe).
class TemplateCache {
  public:
    explicit TemplateCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
    // Null with issues when the template is missing or broken. Issues found while checking a
    // template are reported with the template's own file name. When this call is the one that
    // checks it, what the check built goes to `first`, if given.
    std::shared_ptr<const TemplateData> Get(const std::string& name, std::vector<LoadIssue>& issues,
                                            CheckedTemplate* first = nullptr);
    const std::string& assetsDir() const { return assetsDir_; }

  private:
    struct Entry {
        std::shared_ptr<const TemplateData> data;
        std::vector<LoadIssue> issues;
        bool checking = false;
    };
    void Check(const std::string& name, const std::string& file, CheckedTemplate* first);

    std::string assetsDir_;
    std::recursive_mutex mutex_;
    std::map<std::string, Entry> entries_;
    // Templates being checked, outermost first. A check that went too deep depends on where it
    // started, so what it checked on the way is not kept (see Get).
    std::vector<std::string> checking_;
    std::vector<std::string> checkedNow_;
    bool tooDeep_ = false;
};

// Builds objects from scene-file JSON. One builder per file or template instance.
class SceneBuilder : public LoadContext {
  public:
    SceneBuilder(std::string file, TemplateCache& templates, FileLimits limits = {});

    // The whole scene file; null on any error (see issues()).
    std::unique_ptr<Scene> BuildScene(const Json& root);
    // One object tree (a copy); null on any error.
    std::unique_ptr<GameObject> BuildObject(const Json& object, const std::string& path);
    // The object of a template, with nothing placing it.
    std::unique_ptr<GameObject> BuildTemplate(const TemplateData& t);

    // Objects outside the built tree that references may name (used when copying an object).
    std::function<GameObject*(const std::string& id)> externalLookup;
    // Progress: objects built so far out of the total, called from the building thread.
    std::function<void(size_t built, size_t total)> onProgress;

    const std::vector<LoadIssue>& issues() const { return issues_; }
    bool failed() const { return errors_ > 0; }
    // Warnings for every configuration reference left empty, as the validator lists them,
    // those inside placed templates under the template's file.
    void CollectEmptyReferences();

    // LoadContext
    void Error(const std::string& path, const std::string& message) override;
    void Warning(const std::string& path, const std::string& message) override;
    void DeferRef(const std::string& path, const std::string& id, Binder bind) override;
    GameObject* FindById(const std::string& id) override;
    std::shared_ptr<const TemplateData> LoadTemplate(const std::string& path,
                                                     const std::string& name) override;
    std::string ResolveAsset(const std::string& path, const std::string& asset) override;
    std::string AssetFile(const std::string& asset) override;

  private:
    friend class TemplateCache;
    // Objects built so far by the file and every template instance inside it.
    struct Budget {
        size_t objects = 0;
        bool over = false;
    };
    struct Deferred {
        std::string path;
        std::string id;
        Binder bind;
        SceneBuilder* from = nullptr;  // the builder of the template the field sits in
    };
    std::unique_ptr<GameObject> Object(const Json& j, const std::string& path, GameObject* parent,
                                       int depth);
    void Components(GameObject& g, const Json& list, const std::string& path);
    void TransformFields(GameObject& g, const Json& t, const std::string& path);
    void Bind();
    std::shared_ptr<const TemplateData> LoadTemplate(const std::string& path,
                                                     const std::string& name,
                                                     CheckedTemplate* first);
    void PlaceIn(SceneBuilder& placer);
    bool Outside(const std::string& id) const { return outside_.count(id) > 0; }
    GameObject* FindInside(const std::string& id);
    void EmptyReferences(std::vector<LoadIssue>& out);
    size_t Count(const Json& j, int depth) const;
    std::string Inside() const;  // " (inside the templates A -> B)" for messages

    std::string file_;
    TemplateCache& templates_;
    FileLimits limits_;
    std::vector<LoadIssue> issues_;
    size_t errors_ = 0;
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<Deferred> deferred_;
    std::vector<std::pair<Component*, std::string>> componentPaths_;
    size_t built_ = 0, total_ = 0;
    // Template instances: each built by a builder of its own (its own ids), kept until this one
    // has bound every reference, since theirs are bound here once the whole file exists.
    SceneBuilder* placer_ = nullptr;
    std::unordered_set<std::string> outside_;
    std::vector<std::unique_ptr<SceneBuilder>> placed_;
    std::unordered_map<std::string, SceneBuilder*> instances_;  // by the instance's id here
    std::vector<Deferred> unbound_;  // to outside ids, while nothing places this template
    // Where this builder sits: the templates it is inside, outermost first, and the depth of
    // its first object; the budget is shared by every builder of one file.
    std::vector<std::string> chain_;
    int firstDepth_ = 1;
    std::shared_ptr<Budget> budget_ = std::make_shared<Budget>();
    int deepest_ = 0, nesting_ = 0;
    std::set<std::string> reported_;  // templates whose issues this file has listed
};

// A template as its check built it, for the first file that places it: building the same
// tree twice would make the first load of a scene of many templates pay for each one twice.
struct CheckedTemplate {
    std::unique_ptr<SceneBuilder> builder;
    std::unique_ptr<GameObject> object;
};

// Checks every *.json file in `dir` (scene files), building each without running it. Prints
// one line per error and per empty reference, then a summary; returns the number of errors.
int ValidateScenes(const std::string& dir, const std::string& assetsDir, std::ostream& out);

// A check of one built object that only a module above the loader knows how to make (clip names
// against the model a renderer draws); it returns the problems found, one a text. Every check
// added runs on every object the validator builds, each problem counted as an error.
using ObjectCheck = std::function<std::vector<std::string>(const GameObject&)>;
void AddObjectCheck(ObjectCheck check);

}  // namespace bb
