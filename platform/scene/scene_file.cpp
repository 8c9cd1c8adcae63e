#include "platform/scene/scene_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/core/json.h"
#include "platform/scene/template_data.h"

namespace bb {
namespace fs = std::filesystem;

namespace {
struct TooDeep {};

std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

std::string FieldNames(const TypeInfo& t) {
    std::string names;
    t.ForEachField([&](const TypeInfo&, const FieldInfo& f) {
        names += (names.empty() ? "" : ", ") + f.name;
    });
    return names;
}
}  // namespace

std::string LoadIssue::Format() const {
    std::string s = file;
    if (!path.empty()) s += ": " + path;
    s += warning ? ": warning: " : ": error: ";
    return s + message;
}

bool IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == ' ' || c == '_' || c == '-' || c == '.';
    });
}

bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.size() > 512) return false;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!IsSafeName(part)) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

bool ReadJsonFile(const std::string& file, const FileLimits& limits, Json& out, LoadIssue& issue) {
    issue = LoadIssue{file, "", "", false};
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) {
        issue.message = "cannot read the file (" + ec.message() + ")";
        return false;
    }
    if (size > limits.maxBytes) {
        issue.message = "the file is " + std::to_string(size) + " bytes, more than the " +
                        std::to_string(limits.maxBytes) + " a scene file may have";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        issue.message = "cannot open the file";
        return false;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<size_t>(in.gcount()));
    try {
        const int maxDepth = limits.maxJsonDepth;
        Json::parser_callback_t cb = [maxDepth](int depth, Json::parse_event_t, Json&) {
            if (depth > maxDepth) throw TooDeep{};
            return true;
        };
        out = Json::parse(text, cb);
    } catch (const TooDeep&) {
        issue.message =
            "the JSON is nested more than " + std::to_string(limits.maxJsonDepth) + " levels deep";
        return false;
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        auto close = what.find("] ");
        if (close != std::string::npos) what = what.substr(close + 2);
        issue.message = "broken JSON: " + what;
        return false;
    }
    if (!out.is_object()) {
        issue.message = "expected a JSON object at the top of the file";
        return false;
    }
    return true;
}

// --- templates -------------------------------------------------------------------------------

std::shared_ptr<const TemplateData> TemplateCache::Get(const std::string& name,
                                                       std::vector<LoadIssue>& issues,
                                                       CheckedTemplate* first) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    if (it != entries_.end()) {
        issues.insert(issues.end(), it->second.issues.begin(), it->second.issues.end());
        return it->second.data;
    }
    Entry& e = entries_[name];
    const std::string file = (fs::path(assetsDir_) / "templates" / (name + ".json")).string();
    LoadIssue issue;
    Json j;
    if (!IsSafeRelativePath(name)) {
        e.issues.push_back({file, "", "\"" + name + "\" is not a valid template name", false});
    } else if (!fs::exists(file)) {
        e.issues.push_back({file, "", "there is no template \"" + name + "\"", false});
    } else if (!ReadJsonFile(file, FileLimits{}, j, issue)) {
        e.issues.push_back(issue);
    } else {
        for (auto& [k, v] : j.items())
            if (k != "template" && k != "object" && k != "outside")
                e.issues.push_back({file, k,
                                    "unexpected key (a template file has \"template\", "
                                    "\"outside\" and \"object\")",
                                    false});
        std::vector<std::string> outside;
        if (j.contains("outside")) {
            const Json& list = j["outside"];
            if (!list.is_array()) {
                e.issues.push_back({file, "outside",
                                    "expected a list of the ids taken from the file that places "
                                    "the template, found " +
                                        Describe(list),
                                    false});
            } else {
                for (size_t i = 0; i < list.size(); ++i) {
                    if (list[i].is_string() && !list[i].get<std::string>().empty())
                        outside.push_back(list[i].get<std::string>());
                    else
                        e.issues.push_back(
                            {file, Index("outside", i),
                             "expected a non-empty text id, found " + Describe(list[i]), false});
                }
            }
        }
        if (!j.contains("object") || !j["object"].is_object())
            e.issues.push_back(
                {file, "object", "a template file needs its root \"object\"", false});
        else if (j.contains("template") && j["template"] != name)
            e.issues.push_back(
                {file, "template",
                 "the file names itself " + j["template"].dump() + ", not \"" + name + "\"",
                 false});
        bool broken =
            std::any_of(e.issues.begin(), e.issues.end(), [](auto& i) { return !i.warning; });
        if (!broken) {
            auto data = std::make_shared<TemplateData>();
            data->name = name;
            data->file = file;
            data->object = std::move(j["object"]);
            data->outside = std::move(outside);
            // Published before checking so a template that names itself (a spawner that spawns
            // its own kind) does not recurse without end.
            e.data = data;
            e.checking = true;
            auto check = std::make_unique<SceneBuilder>(file, *this);
            auto built = check->BuildTemplate(*data);
            entries_[name].checking = false;
            for (auto& i : check->issues()) entries_[name].issues.push_back(i);
            if (!built) {
                entries_[name].data = nullptr;
            } else if (first) {
                first->builder = std::move(check);
                first->object = std::move(built);
            }
        }
    }
    Entry& done = entries_[name];
    issues.insert(issues.end(), done.issues.begin(), done.issues.end());
    return done.data;
}

// --- building --------------------------------------------------------------------------------

SceneBuilder::SceneBuilder(std::string file, TemplateCache& templates, FileLimits limits)
    : file_(std::move(file)), templates_(templates), limits_(limits) {}

void SceneBuilder::Error(const std::string& path, const std::string& message) {
    issues_.push_back({file_, path, message, false});
    ++errors_;
}

void SceneBuilder::Warning(const std::string& path, const std::string& message) {
    issues_.push_back({file_, path, message, true});
}

void SceneBuilder::DeferRef(const std::string& path, const std::string& id, Binder bind) {
    deferred_.push_back({path, id, std::move(bind)});
}

// This file's own ids, and "INSTANCE/ID" for an id inside a template this file places.
GameObject* SceneBuilder::FindInside(const std::string& id) {
    auto it = ids_.find(id);
    if (it != ids_.end()) return it->second;
    const size_t slash = id.find('/');
    if (slash == std::string::npos) return nullptr;
    auto inst = instances_.find(id.substr(0, slash));
    return inst == instances_.end() ? nullptr : inst->second->FindInside(id.substr(slash + 1));
}

GameObject* SceneBuilder::FindById(const std::string& id) {
    if (GameObject* g = FindInside(id)) return g;
    if (externalLookup)
        if (GameObject* g = externalLookup(id)) return g;
    return placer_ && Outside(id) ? placer_->FindById(id) : nullptr;
}

std::shared_ptr<const TemplateData> SceneBuilder::LoadTemplate(const std::string& path,
                                                               const std::string& name) {
    return LoadTemplate(path, name, nullptr);
}

std::shared_ptr<const TemplateData> SceneBuilder::LoadTemplate(const std::string& path,
                                                               const std::string& name,
                                                               CheckedTemplate* first) {
    std::vector<LoadIssue> found;
    auto data = templates_.Get(name, found, first);
    for (auto& i : found) {
        issues_.push_back(i);
        if (!i.warning) ++errors_;
    }
    if (!data && found.empty())
        Error(path, "the template \"" + name + "\" could not be loaded");
    else if (!data)
        Error(path, "the template \"" + name + "\" is broken (see above)");
    return data;
}

std::string SceneBuilder::ResolveAsset(const std::string& path, const std::string& asset) {
    if (!IsSafeRelativePath(asset)) {
        Error(path, "\"" + asset + "\" is not a relative path inside the assets folder");
        return {};
    }
    if (!fs::exists(fs::path(templates_.assetsDir()) / asset))
        Warning(path, "the asset \"" + asset + "\" does not exist yet");
    return asset;
}

std::string SceneBuilder::AssetFile(const std::string& asset) {
    return (fs::path(templates_.assetsDir()) / asset).string();
}

size_t SceneBuilder::Count(const Json& j, int depth) const {
    if (depth > limits_.maxObjectDepth || !j.is_object()) return 1;
    size_t n = 1;
    auto it = j.find("children");
    if (it != j.end() && it->is_array())
        for (auto& c : *it) n += Count(c, depth + 1);
    return n;
}

std::unique_ptr<Scene> SceneBuilder::BuildScene(const Json& root) {
    for (auto& [k, v] : root.items())
        if (k != "scene" && k != "objects")
            Error(k, "unexpected key (a scene file has \"scene\" and \"objects\")");
    std::string name;
    if (!root.contains("scene") || !root["scene"].is_string())
        Error("scene", "a scene file needs its \"scene\" name");
    else
        name = root["scene"].get<std::string>();
    auto scene = std::make_unique<Scene>(name);
    if (!root.contains("objects") || !root["objects"].is_array()) {
        Error("objects", "a scene file needs a list of \"objects\"");
        return nullptr;
    }
    const Json& objects = root["objects"];
    total_ = 0;
    for (auto& o : objects) total_ += Count(o, 1);
    if (total_ > limits_.maxObjects) {
        Error("objects", "the scene has " + std::to_string(total_) + " objects, more than the " +
                             std::to_string(limits_.maxObjects) + " allowed");
        return nullptr;
    }
    for (size_t i = 0; i < objects.size(); ++i)
        if (auto g = Object(objects[i], Index("objects", i), nullptr, 1))
            scene->AddRoot(std::move(g));
    Bind();
    if (failed()) return nullptr;
    return scene;
}

std::unique_ptr<GameObject> SceneBuilder::BuildObject(const Json& object, const std::string& path) {
    total_ = Count(object, 1);
    auto g = Object(object, path, nullptr, 1);
    Bind();
    if (failed()) return nullptr;
    return g;
}

std::unique_ptr<GameObject> SceneBuilder::BuildTemplate(const TemplateData& t) {
    outside_.insert(t.outside.begin(), t.outside.end());
    return BuildObject(t.object, "object");
}

std::unique_ptr<GameObject> SceneBuilder::Object(const Json& j, const std::string& path,
                                                 GameObject* parent, int depth) {
    if (!j.is_object()) {
        Error(path, "expected an object, found " + Describe(j));
        return nullptr;
    }
    if (depth > limits_.maxObjectDepth) {
        Error(path, "objects are nested more than " + std::to_string(limits_.maxObjectDepth) +
                        " levels deep");
        return nullptr;
    }
    static const char* kKeys[] = {"id",        "name",       "tag",      "active",
                                  "transform", "components", "children", "template"};
    for (auto& [k, v] : j.items())
        if (std::find(std::begin(kKeys), std::end(kKeys), k) == std::end(kKeys))
            Error(Join(path, k),
                  "unexpected key of an object (expected id, name, tag, active, "
                  "transform, components, children, template)");

    std::unique_ptr<GameObject> g;
    if (j.contains("template")) {
        // An instance of a template: its own tree, then this entry's changes on top.
        if (!j["template"].is_string()) {
            Error(Join(path, "template"),
                  "expected a template name, found " + Describe(j["template"]));
            return nullptr;
        }
        CheckedTemplate checked;
        auto data =
            LoadTemplate(Join(path, "template"), j["template"].get<std::string>(), &checked);
        if (!data) return nullptr;
        std::unique_ptr<SceneBuilder> inner;
        if (checked.object) {
            inner = std::move(checked.builder);
            g = std::move(checked.object);
            inner->PlaceIn(*this);
        } else {
            inner = std::make_unique<SceneBuilder>(data->file, templates_, limits_);
            inner->placer_ = this;
            g = inner->BuildTemplate(*data);
        }
        if (!g) {
            // The template passed its own check, so this is new (a fault of the placing).
            for (auto& i : inner->issues()) {
                issues_.push_back(i);
                if (!i.warning) ++errors_;
            }
            return nullptr;
        }
        if (j.contains("id") && j["id"].is_string())
            instances_[j["id"].get<std::string>()] = inner.get();
        placed_.push_back(std::move(inner));
    } else {
        g = std::make_unique<GameObject>("GameObject");
    }
    g->parent_ = parent;
    if (j.contains("id")) {
        if (!j["id"].is_string() || j["id"].get<std::string>().empty()) {
            Error(Join(path, "id"), "expected a non-empty text id, found " + Describe(j["id"]));
        } else {
            std::string id = j["id"].get<std::string>();
            if (!ids_.emplace(id, g.get()).second)
                Error(Join(path, "id"), "the id \"" + id + "\" is used twice in this file");
            else if (!j.contains("name") && !j.contains("template"))
                g->SetName(id);
        }
    }
    if (j.contains("name")) {
        if (j["name"].is_string())
            g->SetName(j["name"].get<std::string>());
        else
            Error(Join(path, "name"), "expected a text, found " + Describe(j["name"]));
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            g->tag_ =
                j["tag"].get<std::string>().empty() ? "Untagged" : j["tag"].get<std::string>();
        else
            Error(Join(path, "tag"), "expected a text, found " + Describe(j["tag"]));
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            g->activeSelf_ = j["active"].get<bool>();
        else
            Error(Join(path, "active"), "expected a boolean, found " + Describe(j["active"]));
    }
    g->activeInHierarchy_ = g->activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (j.contains("transform")) TransformFields(*g, j["transform"], Join(path, "transform"));
    if (j.contains("components")) Components(*g, j["components"], Join(path, "components"));
    ++built_;
    if (onProgress) onProgress(built_, total_);
    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array()) {
            Error(Join(path, "children"), "expected a list of objects, found " + Describe(kids));
        } else {
            for (size_t i = 0; i < kids.size(); ++i)
                if (auto c = Object(kids[i], Index(Join(path, "children"), i), g.get(), depth + 1))
                    g->children_.push_back(std::move(c));
        }
    }
    return g;
}

void SceneBuilder::TransformFields(GameObject& g, const Json& t, const std::string& path) {
    if (!t.is_object()) {
        Error(path, "expected { position, rotation, scale }, found " + Describe(t));
        return;
    }
    Transform& tr = g.transform();
    for (auto& [k, v] : t.items()) {
        const std::string p = Join(path, k);
        if (k == "position") {
            Vector3 x = tr.localPosition();
            Codec<Vector3>::Read(x, v, *this, p);
            tr.SetLocalPosition(x);
        } else if (k == "rotation") {
            Quaternion q = tr.localRotation();
            Codec<Quaternion>::Read(q, v, *this, p);
            tr.SetLocalRotation(q);
        } else if (k == "scale") {
            Vector3 x = tr.localScale();
            Codec<Vector3>::Read(x, v, *this, p);
            tr.SetLocalScale(x);
        } else {
            Error(p, "unexpected key of a transform (expected position, rotation, scale)");
        }
    }
}

void SceneBuilder::Components(GameObject& g, const Json& list, const std::string& path) {
    if (!list.is_array()) {
        Error(path, "expected a list of components, found " + Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string p = Index(path, i);
        const Json& c = list[i];
        if (!c.is_object()) {
            Error(p, "expected a component { \"type\", \"fields\" }, found " + Describe(c));
            continue;
        }
        for (auto& [k, v] : c.items())
            if (k != "type" && k != "enabled" && k != "fields")
                Error(Join(p, k), "unexpected key of a component (expected type, enabled, fields)");
        if (!c.contains("type") || !c["type"].is_string()) {
            Error(Join(p, "type"), "a component needs its \"type\" name");
            continue;
        }
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = Registry::Find(typeName);
        if (typeName == "Transform") {
            Error(Join(p, "type"), "every object has its Transform; set it under \"transform\"");
            continue;
        }
        if (!type || !type->make) {
            Error(Join(p, "type"), "unknown component type \"" + typeName + "\"");
            continue;
        }
        Component& comp = g.AddComponent(*type);
        componentPaths_.push_back({&comp, p});
        if (c.contains("enabled")) {
            if (!type->behaviour)
                Error(Join(p, "enabled"), typeName + " cannot be switched off");
            else if (!c["enabled"].is_boolean())
                Error(Join(p, "enabled"), "expected a boolean, found " + Describe(c["enabled"]));
            else
                static_cast<Behaviour&>(comp).SetEnabled(c["enabled"].get<bool>());
        }
        if (!c.contains("fields")) continue;
        const Json& fields = c["fields"];
        if (!fields.is_object()) {
            Error(Join(p, "fields"),
                  "expected an object of field values, found " + Describe(fields));
            continue;
        }
        for (auto& [k, v] : fields.items()) {
            const TypeInfo* owner = nullptr;
            const FieldInfo* f = type->FindField(k, &owner);
            const std::string fp = Join(Join(p, "fields"), k);
            if (!f) {
                Error(fp, "unknown field \"" + k + "\" of " + typeName +
                              " (expected one of: " + FieldNames(*type) + ")");
                continue;
            }
            void* self = owner->cast ? owner->cast(&comp) : &comp;
            try {
                f->read(self, v, *this, fp);
            } catch (const std::exception& e) {
                Error(fp, std::string("cannot read the value: ") + e.what());
            }
        }
    }
}

void SceneBuilder::Bind() {
    auto pending = std::move(deferred_);
    deferred_.clear();
    if (placer_) {
        // A placed template binds with the file that places it, once that file is whole.
        for (auto& d : pending) {
            if (!d.from) d.from = this;
            placer_->deferred_.push_back(std::move(d));
        }
        return;
    }
    for (auto& d : pending) {
        SceneBuilder& from = d.from ? *d.from : *this;
        auto fault = [&](const std::string& message) {
            issues_.push_back({from.file_, d.path, message, false});
            ++errors_;
        };
        GameObject* target = from.FindById(d.id);
        if (!target) {
            // Follow the id out through the templates that take it from their placer.
            SceneBuilder* b = &from;
            while (b != this && b->Outside(d.id)) b = b->placer_;
            if (b == this && Outside(d.id)) {  // nothing places this template (yet)
                unbound_.push_back(std::move(d));
                continue;
            }
            if (b == &from)
                fault("no object has the id \"" + d.id + "\"");
            else
                fault("no object has the id \"" + d.id + "\" in " + b->file_ +
                      ", which places this template and gives it that id");
            continue;
        }
        std::string err = d.bind(*target);
        if (!err.empty()) fault(err);
    }
}

void SceneBuilder::PlaceIn(SceneBuilder& placer) {
    placer_ = &placer;
    for (auto& d : unbound_) {
        if (!d.from) d.from = this;
        placer.deferred_.push_back(std::move(d));
    }
    unbound_.clear();
}

void SceneBuilder::CollectEmptyReferences() {
    std::vector<LoadIssue> found;
    EmptyReferences(found);
    issues_.insert(issues_.end(), found.begin(), found.end());
}

void SceneBuilder::EmptyReferences(std::vector<LoadIssue>& out) {
    for (auto& [comp, path] : componentPaths_) {
        comp->type().ForEachField([&](const TypeInfo& owner, const FieldInfo& f) {
            void* self = owner.cast ? owner.cast(comp) : comp;
            if (f.runtime || !f.UsedBy(self)) return;
            f.visit(
                self,
                [&](RefBase& r, const std::string& fieldPath) {
                    if (!r.alive())
                        out.push_back({file_, Join(Join(path, "fields"), fieldPath),
                                       "empty reference (" + comp->typeName() + " on '" +
                                           comp->gameObject().path() + "')",
                                       true});
                },
                f.name);
        });
    }
    for (auto& inner : placed_) inner->EmptyReferences(out);
}

// --- validator -------------------------------------------------------------------------------

namespace {
std::vector<ObjectCheck>& ObjectChecks() {
    static std::vector<ObjectCheck> checks;
    return checks;
}

int CheckObjects(const GameObject& o, const std::string& file, const std::string& path,
                 std::ostream& out) {
    int errors = 0;
    for (auto& check : ObjectChecks())
        for (auto& problem : check(o)) {
            out << file << ": '" << path << "': error: " << problem << "\n";
            ++errors;
        }
    for (auto& c : o.children()) errors += CheckObjects(*c, file, path + "/" + c->name(), out);
    return errors;
}
}  // namespace

void AddObjectCheck(ObjectCheck check) {
    ObjectChecks().push_back(std::move(check));
}

int ValidateScenes(const std::string& dir, const std::string& assetsDir, std::ostream& out) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        out << dir << ": error: cannot list the folder (" << ec.message() << ")\n";
        return 1;
    }
    std::sort(files.begin(), files.end());
    TemplateCache templates(assetsDir);
    int errors = 0, warnings = 0;
    for (auto& file : files) {
        Json j;
        LoadIssue issue;
        if (!ReadJsonFile(file.string(), FileLimits{}, j, issue)) {
            out << issue.Format() << "\n";
            ++errors;
            continue;
        }
        SceneBuilder b(file.string(), templates);
        auto scene = b.BuildScene(j);
        if (scene) b.CollectEmptyReferences();
        if (scene)
            for (auto& r : scene->roots())
                errors += CheckObjects(*r, file.string(), r->name(), out);
        for (auto& i : b.issues()) {
            out << i.Format() << "\n";
            (i.warning ? warnings : errors)++;
        }
        if (scene && j.contains("scene") && j["scene"].is_string() &&
            j["scene"].get<std::string>() != file.stem().string()) {
            out << file.string() << ": scene: warning: the scene is named \""
                << j["scene"].get<std::string>() << "\" but the file \"" << file.stem().string()
                << "\"; scenes are loaded by file name\n";
            ++warnings;
        }
    }
    out << files.size() << " scene files, " << errors << " errors, " << warnings << " warnings\n";
    return errors;
}

}  // namespace bb
