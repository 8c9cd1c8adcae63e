/*
 * Serves shaders from one fixed table, built on first use and never changed, so the pointers
 * handed out stay valid and can be compared as identities. Lookup is the silent search that the
 * others build on: Find adds a log line for game code, and the codec turns a failed search into a
 * load error at the field's path.
 */
#include "platform/render/shader.h"

#include "platform/core/json.h"
#include "platform/core/log.h"

namespace bb {

const std::vector<Shader>& Shader::All() {
    using L = Shader::Lighting;
    // Standard must stay first, as Default() takes the front entry; the order is also that of the
    // names in the codec's error.
    static const std::vector<Shader> shaders = {
        {"Standard", L::Lit, false, true, false, false},
        {"Unlit/Texture", L::Unlit, false, true, false, false},
        {"Unlit/Transparent", L::Unlit, true, true, false, false},
        {"Unlit/Color", L::Unlit, false, false, false, false},
        {"Self-Illumin/Bumped Diffuse", L::SelfIlluminated, false, true, true, false},
        {"Skybox/Procedural", L::Unlit, false, false, false, true},
    };
    return shaders;
}

const Shader* Shader::Lookup(std::string_view name) {
    for (auto& s : All())
        if (s.name == name) return &s;
    return nullptr;
}

const Shader* Shader::Find(std::string_view name) {
    const Shader* s = Lookup(name);
    if (!s) Debug::Log("Shader.Find: there is no shader named '" + std::string(name) + "'");
    return s;
}

const Shader& Shader::Default() {
    return All().front();
}

void Codec<const Shader*>::Read(const Shader*& out, const Json& v, LoadContext& ctx,
                                const std::string& path) {
    // Null is a valid value and clears the shader, whereas the error paths below leave out as it
    // was.
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) {
        ctx.Error(path, "expected a shader name, found " + Describe(v));
        return;
    }
    if (const Shader* s = Shader::Lookup(v.get<std::string>())) {
        out = s;
        return;
    }
    std::string names;
    for (auto& s : Shader::All()) names += (names.empty() ? "" : ", ") + s.name;
    ctx.Error(path,
              "unknown shader \"" + v.get<std::string>() + "\" (expected one of: " + names + ")");
}

void Codec<const Shader*>::Write(const Shader* s, DumpContext&, Json& out) {
    out = s ? Json(s->name) : Json(nullptr);
}

}  // namespace bb
