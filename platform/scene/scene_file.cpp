/*
 * Reads scene and template files and builds object trees from them, gathering problems as
 * LoadIssues instead of stopping at the first. Text goes through size and depth limits into a
 * Json, which SceneBuilder walks entry by entry. An entry that names a template asks
 * TemplateCache, which checks each template with a SceneBuilder of its own and keeps the verdict.
 * References wait until the whole tree stands, since they may name objects built later, and are
 * then bound by the outermost builder. ValidateScenes runs the same path over a folder and adds
 * the registered object checks.
 */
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
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// The chain a, b with the last name a reads \"a -> b -> a\", which shows where a loop closes.
std::string ChainText(const std::vector<std::string>& chain, const std::string& last) {
    std::string s;
    for (auto& n : chain) s += n + " -> ";
    return s + last;
}

std::string FieldNames(const TypeInfo& t) {
    std::string names;
    t.ForEachField([&](const TypeInfo&, const FieldInfo& f) {
        names += (names.empty() ? "" : ", ") + f.name;
    });
    return names;
}
}  // namespace

// Gives for example \"x.json: objects[2].tag: error: expected a text\". The path is left out when
// the issue concerns the whole file.
std::string LoadIssue::Format() const {
    std::string s = file;
    if (!path.empty()) s += ": " + path;
    s += warning ? ": warning: " : ": error: ";
    return s + message;
}

// Refusing a leading dot also rules out \".\" and \"..\", and slashes, backslashes and colons are
// not among the accepted characters. The characters are taken as unsigned because isalnum is
// undefined for negative values.
bool IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == ' ' || c == '_' || c == '-' || c == '.';
    });
}

// Each part between slashes has to pass IsSafeName. So \"/props\" and \"props/\" fail on an empty
// part and \"props/../x\" fails on its middle one, which keeps an accepted path below the folder
// it is joined to.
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

namespace {
// Builds the document while it is read, so that nesting is bounded as it happens and a value the
// parser refuses (a number beyond a double) can be named by its JSON path. Objects with many keys
// get a hash index: the ordered object looks keys up one by one, which a hostile file with a
// million keys would turn into hours.
class BoundedReader {
  public:
    using string_t = Json::string_t;
    BoundedReader(Json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(Json::number_integer_t v) { return Value(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
    bool number_float(Json::number_float_t v, const string_t&) { return Value(v); }
    bool string(string_t& v) { return Value(std::move(v)); }
    bool binary(Json::binary_t& v) { return Value(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    // Leaves slot_ pointing at the member that the next value fills. The pointer stays good
    // because nothing is added to this object before that value arrives. A repeated key gets the
    // slot it had before, so the last value wins, with the index and without it.
    bool key(string_t& k) {
        Frame& f = stack_.back();
        auto& members = f.value->get_ref<Json::object_t&>();
        f.key = k;
        if (members.size() < kIndexFrom) {
            slot_ = &members[k];
            return true;
        }
        // The index is built when a key arrives at an object that already has 64 members, so small
        // objects do not pay for it. It holds positions rather than pointers, since the member
        // list moves its elements when it grows.
        if (!f.index) {
            f.index = std::make_unique<std::unordered_map<std::string, size_t>>();
            for (size_t i = 0; i < members.size(); ++i)
                f.index->emplace((members.begin() + static_cast<std::ptrdiff_t>(i))->first, i);
        }
        auto [it, fresh] = f.index->emplace(k, members.size());
        if (fresh) members.emplace_back(k, nullptr);
        slot_ = &(members.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
        return true;
    }
    // Error 406 is the library's number overflow, which gets a message of its own with the
    // number's text. Other messages lose their bracketed prefix up to \"] \". The path is taken
    // here, while the stack still shows where reading stopped.
    template <class Exception>
    bool parse_error(std::size_t, const std::string& token, const Exception& e) {
        failed_ = true;
        outOfRange_ = e.id == 406;
        token_ = token;
        std::string what = e.what();
        auto close = what.find("] ");
        message_ = close == std::string::npos ? what : what.substr(close + 2);
        path_ = Path();
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    bool outOfRange() const { return outOfRange_; }
    const std::string& message() const { return message_; }
    const std::string& token() const { return token_; }
    const std::string& path() const { return path_; }

  private:
    static constexpr size_t kIndexFrom = 64;
    // One open object or array. value points into the parent container, which cannot grow while
    // its child is open, so the pointers of the whole stack stay good.
    struct Frame {
        Json* value = nullptr;
        size_t count = 0;  // elements of an array so far
        std::string key;   // the key being read in an object
        std::unique_ptr<std::unordered_map<std::string, size_t>> index;
    };

    // Puts a value where the reader stands: at the root when nothing is open, at the end of an
    // open array, or in the slot chosen by key(). It returns the final address, which Open needs
    // for its frame.
    Json* Place(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& f = stack_.back();
        if (f.value->is_array()) {
            auto& a = f.value->get_ref<Json::array_t&>();
            a.push_back(std::move(v));
            return &a.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool Value(Json&& v) {
        Place(std::move(v));
        if (!stack_.empty() && stack_.back().value->is_array()) ++stack_.back().count;
        return true;
    }
    bool Open(Json&& v) {
        // Returning false makes the parser stop, so deeper nesting is not read at all. With a
        // limit of 2, the third container opened inside the others is refused. The path is taken
        // before a frame is added and so names the refused value.
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            tooDeep_ = true;
            path_ = Path();
            return false;
        }
        Json* at = Place(std::move(v));
        stack_.emplace_back();
        stack_.back().value = at;
        return true;
    }
    bool Close() {
        stack_.pop_back();
        // A container counts as an element of its array only once it closes. Until then count is
        // its own index, so a fault inside the second element of a list is reported under [1] and
        // not [2].
        if (!stack_.empty() && stack_.back().value->is_array()) ++stack_.back().count;
        return true;
    }
    std::string Path() const {
        std::string p;
        for (auto& f : stack_) {
            if (f.value->is_array())
                p += "[" + std::to_string(f.count) + "]";
            else
                p += (p.empty() ? "" : ".") + f.key;
        }
        return p;
    }

    Json& root_;
    int maxDepth_;
    std::vector<Frame> stack_;
    Json* slot_ = nullptr;
    bool failed_ = false, tooDeep_ = false, outOfRange_ = false;
    std::string message_, token_, path_;
};
}  // namespace

// On failure out is null again, so no half-read document remains, and issue tells why. The depth
// and number cases are asked first because they know a JSON path; for other syntax errors the
// parser's message has to do.
bool ReadJsonText(const std::string& file, const std::string& text, const FileLimits& limits,
                  Json& out, LoadIssue& issue) {
    issue = LoadIssue{file, "", "", false};
    out = Json();
    BoundedReader reader(out, limits.maxJsonDepth);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &reader);
    } catch (const Json::exception& e) {
        // The library's own size checks; nothing a scene file of the allowed size reaches.
        out = Json();
        issue.message = std::string("broken JSON: ") + e.what();
        return false;
    }
    if (!ok) {
        out = Json();
        if (reader.tooDeep()) {
            issue.path = reader.path();
            issue.message = "the JSON is nested more than " + std::to_string(limits.maxJsonDepth) +
                            " levels deep";
        } else if (reader.outOfRange()) {
            issue.path = reader.path();
            issue.message = "the number " + reader.token() + " is too large";
        } else {
            issue.message = "broken JSON: " + reader.message();
        }
        return false;
    }
    if (!out.is_object()) {
        issue.message = "expected a JSON object at the top of the file";
        return false;
    }
    return true;
}

// The size is checked before reading, so that a file over the limit does not fill memory. Binary
// mode keeps the bytes as they are, which lets the length of the text be compared with the same
// limit.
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
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > limits.maxBytes) {  // the file grew since it was measured
        issue.message = "the file is more than the " + std::to_string(limits.maxBytes) +
                        " bytes a scene file may have";
        return false;
    }
    return ReadJsonText(file, text, limits, out, issue);
}

// --- templates -------------------------------------------------------------------------------

std::shared_ptr<const TemplateData> TemplateCache::Get(const std::string& name,
                                                       std::vector<LoadIssue>& issues,
                                                       CheckedTemplate* first) {
    // Checking a template can place other templates and so come back here on the same thread with
    // the lock still held; mutex_ has to be one that allows this.
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    // A broken template is kept too, with null data, so it is not read again. Its issues are
    // handed out on each call, and the caller drops repeats.
    if (it != entries_.end()) {
        issues.insert(issues.end(), it->second.issues.begin(), it->second.issues.end());
        return it->second.data;
    }
    const std::string file = (fs::path(assetsDir_) / "templates" / (name + ".json")).string();
    // Each template checked inside another is a level of the call stack: a long chain of
    // templates naming the next must end in an error, not in a stack overflow.
    const int maxDepth = FileLimits{}.maxTemplateDepth;
    if (static_cast<int>(checking_.size()) >= maxDepth) {
        // No entry is stored for this name, because the refusal depends on where the chain began
        // and not on the template.
        tooDeep_ = true;
        issues.push_back({file, "",
                          "templates are nested more than " + std::to_string(maxDepth) +
                              " deep: " + ChainText(checking_, name),
                          false});
        return nullptr;
    }
    const bool outermost = checking_.empty();
    if (!outermost) checkedNow_.push_back(name);
    checking_.push_back(name);
    Check(name, file, first);
    checking_.pop_back();
    if (outermost) {
        // Templates checked inside a chain that grew too deep may be fine by themselves, so their
        // verdicts are forgotten. With a limit of 3 and a naming b, b naming c and c naming d, d
        // is refused under a and so b and c fail, yet b alone is only three deep.
        if (tooDeep_)
            for (auto& n : checkedNow_) entries_.erase(n);
        checkedNow_.clear();
        tooDeep_ = false;
    }
    Entry& done = entries_[name];
    issues.insert(issues.end(), done.issues.begin(), done.issues.end());
    return done.data;
}

void TemplateCache::Check(const std::string& name, const std::string& file,
                          CheckedTemplate* first) {
    Entry& e = entries_[name];
    LoadIssue issue;
    Json j;
    if (!IsSafeRelativePath(name)) {
        e.issues.push_back({file, "", "\"" + name + "\" is not a valid template name", false});
    } else if (!fs::exists(file)) {
        e.issues.push_back({file, "", "there is no template \"" + name + "\"", false});
    } else if (!ReadJsonFile(file, FileLimits{}, j, issue)) {
        e.issues.push_back(issue);
    } else {
        // Faults in the file's outer shape are gathered together, and only a file without errors
        // goes on to the trial build.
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
                // A bad id is reported by its index and the rest of the list is still read.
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
        // Warnings alone do not keep the template from being built.
        bool broken =
            std::any_of(e.issues.begin(), e.issues.end(), [](auto& i) { return !i.warning; });
        if (!broken) {
            auto data = std::make_shared<TemplateData>();
            data->name = name;
            data->file = file;
            data->object = std::move(j["object"]);
            data->outside = std::move(outside);
            // Published before checking so a template that names itself in a field (a spawner
            // that spawns its own kind) does not recurse without end; an instance of itself is
            // refused by the builder's chain.
            e.data = data;
            e.checking = true;
            auto check = std::make_unique<SceneBuilder>(file, *this);
            // The chain starts with the template's own name, so an instance of itself anywhere
            // below is found by the ordinary chain test.
            check->chain_ = {name};
            auto built = check->BuildTemplate(*data);
            Entry& after = entries_[name];
            after.checking = false;
            for (auto& i : check->issues()) after.issues.push_back(i);
            if (!built) {
                // Withdraws the data published above. Its issues stay in the entry, so later users
                // learn why they get null.
                after.data = nullptr;
            } else {
                // The totals let Object test the limits before it builds another instance. The
                // tree built for the check goes to the first caller that wants one, together with
                // its builder, which still holds the ids and the references left open.
                data->objects = check->budget_->objects;
                data->depth = check->deepest_;
                data->nesting = check->nesting_;
                if (first) {
                    first->builder = std::move(check);
                    first->object = std::move(built);
                }
            }
        }
    }
}

// --- building --------------------------------------------------------------------------------

SceneBuilder::SceneBuilder(std::string file, TemplateCache& templates, FileLimits limits)
    : file_(std::move(file)), templates_(templates), limits_(limits) {}

// errors_ is counted apart from issues_ because that list also holds warnings, which do not make a
// build fail.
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
    // An id of this file goes first, even one that contains a slash. Otherwise the text before the
    // first slash names an instance and the rest is looked up inside it: \"car/door/handle\" looks
    // in car for \"door/handle\", which looks in door for \"handle\".
    auto it = ids_.find(id);
    if (it != ids_.end()) return it->second;
    const size_t slash = id.find('/');
    if (slash == std::string::npos) return nullptr;
    auto inst = instances_.find(id.substr(0, slash));
    return inst == instances_.end() ? nullptr : inst->second->FindInside(id.substr(slash + 1));
}

// Goes from near to far: this file and its instances, then the caller's lookup, then the file that
// places this template. The last step is taken only for ids that pass Outside, so a template
// cannot pick up an object of its placer by a chance match of ids.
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
    // A template's own issues are listed once per file, however often it is used: a broken
    // template used twice by a template used twice by ... would otherwise list them 2^n times.
    if (reported_.insert(name).second)
        for (auto& i : found) {
            issues_.push_back(i);
            if (!i.warning) ++errors_;
        }
    // Each use of a broken template gets this error with its own path, even when the template's
    // issues were listed at an earlier use.
    if (!data && found.empty())
        Error(path, "the template \"" + name + "\" could not be loaded");
    else if (!data)
        Error(path, "the template \"" + name + "\" is broken (see above)");
    return data;
}

// A path that breaks the rules is an error and gives an empty text. A file that is merely missing
// is a warning and its name is still returned, so a scene can be built before its assets are
// there.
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

// Counts entries as written in this file, an instance of a template being one. Malformed entries
// count as one, and the recursion ends just past the depth limit; Object reports both cases later.
size_t SceneBuilder::Count(const Json& j, int depth) const {
    if (depth > limits_.maxObjectDepth || !j.is_object()) return 1;
    size_t n = 1;
    auto it = j.find("children");
    if (it != j.end() && it->is_array())
        for (auto& c : *it) n += Count(c, depth + 1);
    return n;
}

// Errors do not stop the walk, so one run lists as many as it can, but a scene with any error is
// dropped at the end. Binding comes after the last root, because a reference in the first may name
// an object in the last.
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
    // A first test on the file's own entries, before anything is built. Objects brought in by
    // templates are added up later in budget_.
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
    // Inside templates the chain's length is the nesting reached here; deeper instances raise it
    // further while Object runs.
    nesting_ = std::max(nesting_, static_cast<int>(chain_.size()));
    auto g = Object(object, path, nullptr, firstDepth_);
    Bind();
    if (failed()) return nullptr;
    return g;
}

std::unique_ptr<GameObject> SceneBuilder::BuildTemplate(const TemplateData& t) {
    // Has to come before the build, since binding at its end asks which ids are expected from the
    // placer.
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
                        " levels deep" + Inside());
        return nullptr;
    }
    if (budget_->over) return nullptr;  // already reported where the limit was crossed
    // The budget is shared with the builders of placed templates, so the limit holds for the whole
    // scene. Once over is set, later entries return quietly and the limit is reported a single
    // time.
    if (++budget_->objects > limits_.maxObjects) {
        budget_->over = true;
        Error(path, "the scene has more than " + std::to_string(limits_.maxObjects) +
                        " objects, counting those its templates add" + Inside());
        return nullptr;
    }
    deepest_ = std::max(deepest_, depth);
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
        const std::string name = j["template"].get<std::string>();
        const std::string at = Join(path, "template");
        // chain_ holds the templates being built around this entry. A name already in it would
        // place itself without end.
        if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
            Error(at, "the template \"" + name +
                          "\" holds an instance of itself: " + ChainText(chain_, name));
            return nullptr;
        }
        // Filled only when this use is the one that makes the cache check the template; otherwise
        // it stays empty and the tree is built below.
        CheckedTemplate checked;
        auto data = LoadTemplate(at, name, &checked);
        if (!data) return nullptr;
        // A template already checked says what it adds, so a scene that would go over a
        // limit is refused before building it.
        if (static_cast<int>(chain_.size()) + std::max(data->nesting, 1) >
            limits_.maxTemplateDepth) {
            Error(at, "templates are nested more than " + std::to_string(limits_.maxTemplateDepth) +
                          " deep inside one another: " + ChainText(chain_, name) +
                          (data->nesting > 1 ? " -> ..." : ""));
            return nullptr;
        }
        // The template's root takes this entry's own level, hence the - 1: at depth 4 a template 3
        // deep reaches depth 6.
        if (depth - 1 + data->depth > limits_.maxObjectDepth) {
            Error(at, "objects are nested more than " + std::to_string(limits_.maxObjectDepth) +
                          " levels deep with the template \"" + name + "\"" + Inside());
            return nullptr;
        }
        // This entry is already counted and is also the template's root. With 10 objects counted
        // so far and a template of 5, the total is 14.
        if (budget_->objects - 1 + data->objects > limits_.maxObjects) {
            budget_->over = true;
            Error(at, "the scene has more than " + std::to_string(limits_.maxObjects) +
                          " objects, counting those its templates add (the template \"" + name +
                          "\" has " + std::to_string(data->objects) + ")");
            return nullptr;
        }
        std::unique_ptr<SceneBuilder> inner;
        if (checked.object) {
            // The tree the template's check just built, counted here as a build would count it.
            inner = std::move(checked.builder);
            g = std::move(checked.object);
            budget_->objects += data->objects - 1;
            deepest_ = std::max(deepest_, depth - 1 + data->depth);
            nesting_ = std::max(nesting_, static_cast<int>(chain_.size()) + data->nesting);
            // Ties the finished tree to this builder and takes over the references that waited for
            // a placer.
            inner->PlaceIn(*this);
        } else {
            --budget_->objects;  // the instance entry is the template's root, counted inside
            inner = std::make_unique<SceneBuilder>(data->file, templates_, limits_);
            inner->placer_ = this;
            inner->chain_ = chain_;
            inner->chain_.push_back(name);
            // Starting at this depth and sharing the budget, the inner builder applies the limits
            // of the whole scene rather than those of the template alone.
            inner->firstDepth_ = depth;
            inner->budget_ = budget_;
            g = inner->BuildTemplate(*data);
            deepest_ = std::max(deepest_, inner->deepest_);
            nesting_ = std::max(nesting_, inner->nesting_);
        }
        if (!g) {
            // Checked on its own the template builds; here it went over a limit of the file.
            for (auto& i : inner->issues())
                if (!i.warning) {
                    issues_.push_back(i);
                    ++errors_;
                }
            if (!failed()) Error(at, "the template \"" + name + "\" could not be built here");
            return nullptr;
        }
        if (j.contains("id") && j["id"].is_string())
            instances_[j["id"].get<std::string>()] = inner.get();
        // placed_ keeps the inner builder alive: instances_ and the references still to be bound
        // hold plain pointers to it.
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
            // The first object keeps a repeated id. An object without a name takes its id as name,
            // but an instance does not, because its template has already given it one.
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
    // Worked out before the children are built, as each of them reads it from its parent.
    g->activeInHierarchy_ = g->activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (j.contains("transform")) TransformFields(*g, j["transform"], Join(path, "transform"));
    // On an instance these components, and the children below, are added to those of the template
    // and do not replace them.
    if (j.contains("components")) Components(*g, j["components"], Join(path, "components"));
    // Progress counts entries of this file, in the same unit as total_, and is told before the
    // children so that it moves during a deep tree.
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

std::string SceneBuilder::Inside() const {
    if (chain_.empty()) return "";
    std::string s;
    for (auto& n : chain_) s += (s.empty() ? "" : " -> ") + n;
    return " (inside the templates " + s + ")";
}

void SceneBuilder::TransformFields(GameObject& g, const Json& t, const std::string& path) {
    if (!t.is_object()) {
        Error(path, "expected { position, rotation, scale }, found " + Describe(t));
        return;
    }
    // Keys that are absent leave their value alone, so an instance can move its template's root
    // without touching its rotation or scale.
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
        // Asked before the registry's answer is used, so that a Transform gets advice on where it
        // belongs and not the message for an unknown type.
        if (typeName == "Transform") {
            Error(Join(p, "type"), "every object has its Transform; set it under \"transform\"");
            continue;
        }
        if (!type || !type->make) {
            Error(Join(p, "type"), "unknown component type \"" + typeName + "\"");
            continue;
        }
        Component& comp = g.AddComponent(*type);
        // Remembers where each component was written, so that EmptyReferences can name its place
        // in the file after the build.
        componentPaths_.push_back({&comp, p});
        if (c.contains("enabled")) {
            // The flag also guards the cast below, which is valid only for types derived from
            // Behaviour.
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
            // A field found in a base type is read through a pointer to that base, so the
            // component is cast to the field's owner before the read.
            void* self = owner->cast ? owner->cast(&comp) : &comp;
            // An exception from one value becomes an issue at that field's path, and the fields
            // after it are still read.
            try {
                f->read(self, v, *this, fp);
            } catch (const std::exception& e) {
                Error(fp, std::string("cannot read the value: ") + e.what());
            }
        }
    }
}

// Gives the waiting references their targets. A placed template passes its own on to its placer,
// so they climb file by file to the outermost builder, which resolves them all when the whole tree
// stands. The list is moved out first, which leaves deferred_ empty for the walk.
void SceneBuilder::Bind() {
    auto pending = std::move(deferred_);
    deferred_.clear();
    if (placer_) {
        // A placed template binds with the file that places it, once that file is whole.
        for (auto& d : pending) {
            // Set only once, so the reference remembers the innermost builder that read it,
            // however many files it climbs. Ids are looked up from that builder and faults name
            // its file.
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
            // Happens when a template is checked by itself: the id is expected from a placer that
            // does not exist yet. It is kept for PlaceIn and is not an error of the template.
            if (b == this && Outside(d.id)) {  // nothing places this template (yet)
                unbound_.push_back(std::move(d));
                continue;
            }
            // When the search ended in the file that wrote the id, that file is at fault.
            // Otherwise the message also names the file that should have supplied it, for example
            // a scene without the \"player\" its template lists under \"outside\".
            if (b == &from)
                fault("no object has the id \"" + d.id + "\"");
            else
                fault("no object has the id \"" + d.id + "\" in " + b->file_ +
                      ", which places this template and gives it that id");
            continue;
        }
        // The binder returns an empty text on success. Anything else, such as a target that does
        // not fit the field, becomes the message.
        std::string err = d.bind(*target);
        if (!err.empty()) fault(err);
    }
}

// Must run before the placer binds, because the references moved here are resolved in that pass.
// They keep their original builder, so ids are still looked up from the template's side first.
void SceneBuilder::PlaceIn(SceneBuilder& placer) {
    placer_ = &placer;
    for (auto& d : unbound_) {
        if (!d.from) d.from = this;
        placer.deferred_.push_back(std::move(d));
    }
    unbound_.clear();
}

// Follows plain component pointers, so the built tree has to be alive, and has to come after the
// build, since references stay empty until they are bound. What it finds are warnings and does not
// make the build fail.
void SceneBuilder::CollectEmptyReferences() {
    std::vector<LoadIssue> found;
    EmptyReferences(found);
    issues_.insert(issues_.end(), found.begin(), found.end());
}

void SceneBuilder::EmptyReferences(std::vector<LoadIssue>& out) {
    for (auto& entry : componentPaths_) {
        Component* comp = entry.first;
        const std::string& path = entry.second;
        comp->type().ForEachField([&](const TypeInfo& owner, const FieldInfo& f) {
            void* self = owner.cast ? owner.cast(comp) : comp;
            // Fields marked runtime, and fields this component does not use as it is set up, may
            // well be empty and are passed over.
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
    // Instances report under their template's file, where the empty field was written.
    for (auto& inner : placed_) inner->EmptyReferences(out);
}

// --- validator -------------------------------------------------------------------------------

namespace {
// A function-local list exists from its first use on. Checks are added while other source files
// initialize their globals, in no fixed order, so a plain global might not be constructed yet.
std::vector<ObjectCheck>& ObjectChecks() {
    static std::vector<ObjectCheck> checks;
    return checks;
}

// Each problem a check returns counts as an error. The path grows by one name per level, as in
// \"Car/Body/Door\".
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

// Returns the number of errors, so zero means the scenes pass even if there were warnings. A
// folder that cannot be listed counts as one error.
int ValidateScenes(const std::string& dir, const std::string& assetsDir, std::ostream& out) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        out << dir << ": error: cannot list the folder (" << ec.message() << ")\n";
        return 1;
    }
    // Directory order is unspecified; sorting makes two runs print the same report.
    std::sort(files.begin(), files.end());
    // One cache serves all the scenes, so a template is checked once. Each scene has a builder of
    // its own, though, so the issues of a shared template are listed and counted under every scene
    // that uses it.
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
        // Comes before the issues are printed, since it adds its warnings to the same list.
        // Without a scene there is no tree to look through.
        if (scene) b.CollectEmptyReferences();
        if (scene)
            for (auto& r : scene->roots())
                errors += CheckObjects(*r, file.string(), r->name(), out);
        for (auto& i : b.issues()) {
            out << i.Format() << "\n";
            (i.warning ? warnings : errors)++;
        }
        // Only a scene that was built is compared, and a name that differs is a warning because
        // the scene still loads.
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
