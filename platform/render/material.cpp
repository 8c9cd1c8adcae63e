/*
 * Reads materials from scene JSON and writes them back. The codec's Read hands an "asset" object
 * to LoadFile, which parses the file and shares the result through a map guarded by a mutex; an
 * object written in place goes through the same ReadKeys but is never put in the map. Errors
 * travel through wrapping contexts: one counts them, so that a material with counted errors is
 * dropped whole, and one moves those from inside a file to the scene field naming it.
 */
#include "platform/render/material.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "platform/core/fresh_start.h"
#include "platform/core/json.h"
#include "platform/core/log.h"

namespace bb {
namespace fs = std::filesystem;

namespace {

// Scene loads may run on the loader thread while the game plays.
struct Loaded {
    // Held for lookup, insertion and clearing, but not while a file is read and parsed, so a slow
    // load does not block the others.
    std::mutex mutex;
    // Keyed by the path AssetFile returns, not by the asset name. The map's own share keeps a
    // material alive when no field holds it any more.
    std::map<std::string, std::shared_ptr<Material>> byFile;
};
Loaded& Files() {
    static Loaded l;
    return l;
}

constexpr uintmax_t kMaxMaterialFile = 64u << 10;  // a material is a handful of keys

// Problems inside a material file are reported at the scene field that names it, with the
// file and the key inside it, so the validator's line leads to both.
class InFile : public LoadContext {
  public:
    InFile(LoadContext& outer, std::string fieldPath, std::string file)
        : outer_(outer), fieldPath_(std::move(fieldPath)), file_(std::move(file)) {}
    void Error(const std::string& path, const std::string& message) override {
        // A fault in the colour of materials/brick.json, named by the field "material", is
        // reported at "material" with text starting "in materials/brick.json: color: ".
        outer_.Error(fieldPath_, Where(path) + message);
    }
    void Warning(const std::string& path, const std::string& message) override {
        outer_.Warning(fieldPath_, Where(path) + message);
    }
    void DeferRef(const std::string& path, const std::string&, Binder) override {
        Error(path, "a material file cannot refer to scene objects");
    }
    GameObject* FindById(const std::string&) override { return nullptr; }
    std::shared_ptr<const TemplateData> LoadTemplate(const std::string& path,
                                                     const std::string&) override {
        Error(path, "a material file cannot name templates");
        return nullptr;
    }
    std::string ResolveAsset(const std::string& path, const std::string& asset) override {
        // The outer context gets only one path for its own reports, so the field, the file and the
        // key are packed into it.
        return outer_.ResolveAsset(fieldPath_ + " (in " + file_ + ": " + path + ")", asset);
    }
    std::string AssetFile(const std::string& asset) override { return outer_.AssetFile(asset); }

  private:
    std::string Where(const std::string& path) const { return "in " + file_ + ": " + path + ": "; }
    LoadContext& outer_;
    std::string fieldPath_, file_;
};

// The keys a material has, in place or in its file.
void ReadKeys(Material& m, const Json& v, LoadContext& ctx, const std::string& path) {
    for (auto& [key, value] : v.items()) {
        // The path is empty at the top of a file, giving "color"; in place under "material" it
        // gives "material.color".
        const std::string p = path.empty() ? key : path + "." + key;
        if (key == "shader") {
            Codec<const Shader*>::Read(m.shader, value, ctx, p);
        } else if (key == "color") {
            Codec<Color>::Read(m.color, value, ctx, p);
        } else if (key == "mainTexture") {
            Codec<Asset>::Read(m.mainTexture, value, ctx, p);
        } else if (key == "name") {
            if (value.is_string())
                m.SetName(value.get<std::string>());
            else
                ctx.Error(p, "expected a text, found " + Describe(value));
        } else {
            // An error rather than a warning, so a misspelt key costs the whole material instead
            // of being silently ignored.
            ctx.Error(p,
                      "unexpected key of a material (expected shader, color, mainTexture, name)");
        }
    }
}

// Counts the errors a reader reports, so a broken material file is not kept.
class ErrorCounter : public LoadContext {
  public:
    explicit ErrorCounter(LoadContext& inner) : inner_(inner) {}
    void Error(const std::string& p, const std::string& m) override {
        ++errors;
        inner_.Error(p, m);
    }
    void Warning(const std::string& p, const std::string& m) override { inner_.Warning(p, m); }
    void DeferRef(const std::string& p, const std::string& id, Binder b) override {
        inner_.DeferRef(p, id, std::move(b));
    }
    GameObject* FindById(const std::string& id) override { return inner_.FindById(id); }
    std::shared_ptr<const TemplateData> LoadTemplate(const std::string& p,
                                                     const std::string& n) override {
        return inner_.LoadTemplate(p, n);
    }
    std::string ResolveAsset(const std::string& p, const std::string& a) override {
        std::string r = inner_.ResolveAsset(p, a);
        // The inner context may report a failed lookup to itself, bypassing Error above, so an
        // empty result is counted here.
        if (r.empty()) ++errors;
        return r;
    }
    std::string AssetFile(const std::string& a) override { return inner_.AssetFile(a); }
    int errors = 0;

  private:
    LoadContext& inner_;
};

}  // namespace

Material::Material(const Shader* s) : Object("Material"), shader(s) {}

std::shared_ptr<Material> Material::LoadFile(const std::string& asset, LoadContext& ctx,
                                             const std::string& path) {
    const std::string file = ctx.AssetFile(asset);
    {
        std::lock_guard lock(Files().mutex);
        auto it = Files().byFile.find(file);
        if (it != Files().byFile.end()) return it->second;
    }
    auto m = std::make_shared<Material>();
    m->SetName(fs::path(asset).stem().string());
    std::error_code ec;
    // A missing file, unlike a broken one, still yields a material with default values. It goes
    // into the map below, so later loads find it and do not log again.
    if (!fs::exists(file, ec)) {
        // The loader has already warned; the game draws it plain and says so once.
        Debug::Log("Material '" + asset + "' is missing; it is drawn with the default shader");
    } else {
        InFile in(ctx, path, asset);
        ErrorCounter counted(in);
        const auto size = fs::file_size(file, ec);
        Json j;
        // The error code is tested first because the size means nothing when the call failed. The
        // limit is 64 * 1024 = 65536 bytes, and a file of exactly that size is still read.
        if (ec || size > kMaxMaterialFile) {
            counted.Error(
                "", ec ? "cannot read the file" : "the file is larger than a material file may be");
        } else {
            std::ifstream f(file, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            // The last argument turns exceptions off: bad JSON comes back as a discarded value,
            // which is tested before its type.
            j = Json::parse(text, nullptr, false);
            if (j.is_discarded())
                counted.Error("", "broken JSON");
            else if (!j.is_object())
                counted.Error("", "expected a JSON object with shader, color, mainTexture");
            else
                ReadKeys(*m, j, counted, "");
        }
        // Leaves before the map is touched, so a broken file is not remembered: each further field
        // naming it reads it again and gets the errors at its own path.
        if (counted.errors) return nullptr;
    }
    std::lock_guard lock(Files().mutex);
    // Another loader may have finished the same file meanwhile; everyone shares the first.
    auto [it, fresh] = Files().byFile.emplace(file, m);
    // Only the material that entered the map gets the path, still under the lock. Write relies on
    // it to tell file materials from those written in place.
    if (fresh) it->second->assetPath_ = asset;
    return it->second;
}

void Material::ForgetLoaded() {
    // Handles keep the materials they hold; a later load of the same file makes a new one that
    // compares unequal to them.
    std::lock_guard lock(Files().mutex);
    Files().byFile.clear();
}

MaterialRef MaterialRef::Create(const Shader* shader) {
    return MaterialRef(std::make_shared<Material>(shader));
}

MaterialRef MaterialRef::Clone() const {
    Material* m = get();
    if (!m) return {};
    // The copy's asset path stays empty, so Write puts out its values instead of naming the
    // original's file.
    auto copy = std::make_shared<Material>(m->shader);
    copy->color = m->color;
    copy->mainTexture = m->mainTexture;
    copy->SetName(m->name() + " (Instance)");
    return MaterialRef(std::move(copy));
}

void Codec<MaterialRef>::Read(MaterialRef& out, const Json& v, LoadContext& ctx,
                              const std::string& path) {
    // Cleared first, so null input and every failure below leave the field empty rather than
    // holding its old material.
    out.reset();
    if (v.is_null()) return;
    if (!v.is_object()) {
        ctx.Error(path,
                  "expected a material as { \"asset\": PATH } or { \"shader\", \"color\", "
                  "\"mainTexture\" }, found " +
                      Describe(v));
        return;
    }
    if (v.contains("asset")) {
        // { "asset": ..., "color": ... } has two keys and is refused, since a colour set here
        // would otherwise change a shared material.
        if (v.size() != 1) {
            ctx.Error(path,
                      "a material file is named alone: { \"asset\": PATH }; its values belong in "
                      "the file");
            return;
        }
        Asset a;
        Codec<Asset>::Read(a, v, ctx, path);
        if (!a) return;
        if (auto m = Material::LoadFile(a.path, ctx, path)) out = MaterialRef(std::move(m));
        return;
    }
    auto m = std::make_shared<Material>();
    ErrorCounter counted(ctx);
    ReadKeys(*m, v, counted, path);
    // Values are read into a separate material and handed over only if no error was counted, so
    // the field never holds a half-read one.
    if (!counted.errors) out = MaterialRef(std::move(m));
}

void Codec<MaterialRef>::Write(const MaterialRef& ref, DumpContext&, Json& out) {
    const Material* m = ref.get();
    if (!m) {
        out = nullptr;
        return;
    }
    // A file material is written as its path alone; values changed at run time do not appear in
    // the output.
    if (!m->assetPath().empty()) {
        out = Json{{"asset", m->assetPath()}};
        return;
    }
    Json o{{"name", m->name()},
           {"shader", m->shader ? Json(m->shader->name) : Json(nullptr)},
           {"color", Json::array({m->color.r, m->color.g, m->color.b, m->color.a})}};
    o["mainTexture"] = m->mainTexture ? Json{{"asset", m->mainTexture.path}} : Json(nullptr);
    out = std::move(o);
}

namespace {
// Exists for its initialiser, which registers the callback during static initialisation; the value
// itself is not read.
[[maybe_unused]] const bool kFresh =
    AddServiceReset([](const FreshStart&) { Material::ForgetLoaded(); });
}  // namespace

}  // namespace bb
