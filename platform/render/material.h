#pragma once
// Materials: a shader, a colour and a main texture. Materials are shared: every field and
// renderer that names the same material file holds the same Material, so changing it (a night
// shader, a new texture) changes everything drawn with it, as designers expect of material
// assets. A renderer's own copy comes from Renderer::material() (see renderer.h).
//
// In scene files a material is either a file under the assets folder,
//     "material": { "asset": "materials/brick.json" }
// holding { "shader": "Standard", "color": [r, g, b, a], "mainTexture": { "asset": ... } },
// or written out in place with the same keys, which makes a material of that field's own:
//     "material": { "shader": "Unlit/Color", "color": [1, 0, 0] }
// Loaded files are kept for the rest of the run, so a change made to one at run time outlives
// the scene that made it, as it does with material assets in mainstream engines.
#include <memory>
#include <string>

#include "platform/core/assets.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/shader.h"

namespace bb {

class Material : public Object {
  public:
    explicit Material(const Shader* shader = nullptr);

    const Shader* shader = nullptr;  // null: drawn with Shader::Default()
    Color color;
    Asset mainTexture;

    const Shader& drawnWith() const { return shader ? *shader : Shader::Default(); }
    // The material file this was loaded from; empty for materials written in place and copies.
    const std::string& assetPath() const { return assetPath_; }

    // Forgets every loaded material file, so the next load reads them afresh.
    static void ForgetLoaded();

  private:
    friend struct Codec<class MaterialRef>;
    // The material of a file, loaded once and shared; null when the file is broken.
    static std::shared_ptr<Material> LoadFile(const std::string& asset, LoadContext& ctx,
                                              const std::string& path);
    std::string assetPath_;
};

// A handle that keeps its material alive. It is a reference like any other: an empty one that is
// used throws MissingReference, which the engine reports naming the field, and the validator
// lists empty material fields with the other empty references.
class MaterialRef : public RefBase {
  public:
    MaterialRef() = default;
    MaterialRef(std::nullptr_t) {}
    explicit MaterialRef(std::shared_ptr<Material> m) : RefBase(m.get()), own_(std::move(m)) {}

    static MaterialRef Create(const Shader* shader = nullptr);
    // A material of its own with the same values, named "<name> (Instance)"; empty stays empty.
    MaterialRef Clone() const;

    Material* get() const { return alive() ? own_.get() : nullptr; }
    Material* operator->() const { return &deref(); }
    Material& operator*() const { return deref(); }
    Material& deref() const {
        if (!alive()) throw MissingReference(this, "Material");
        return *own_;
    }
    void reset() {
        RefBase::reset();
        own_.reset();
    }

    friend bool operator==(const MaterialRef& a, const MaterialRef& b) {
        return a.get() == b.get();
    }

  private:
    std::shared_ptr<Material> own_;
};

template <>
struct Codec<MaterialRef> {
    static std::string Name() { return "material"; }
    static void Read(MaterialRef& out, const Json& v, LoadContext& ctx, const std::string& path);
    static void Write(const MaterialRef& m, DumpContext& ctx, Json& out);
    static void Visit(MaterialRef& m, const RefVisitor& f, const std::string& path) { f(m, path); }
};

}  // namespace bb
