#pragma once
// Shaders by name. The names are the ones designers and game code already use; each stands for
// a kind of drawing that the window's renderer knows how to do. Materials point at these
// shared, never-changing entries.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/codecs.h"

namespace bb {

class Shader {
  public:
    enum class Lighting { Lit, Unlit, SelfIlluminated };

    std::string name;
    Lighting lighting = Lighting::Lit;
    bool transparent = false;  // alpha-blended, drawn after the opaque objects
    bool textured = true;      // samples the material's main texture
    bool bumped = false;       // would use a normal map; drawn as plain lit where there is none
    bool skybox = false;       // drawn behind everything, for RenderSettings::skybox

    // Null, with one developer line, when no shader has that name.
    static const Shader* Find(std::string_view name);
    // Without the line: for readers that report unknown names their own way.
    static const Shader* Lookup(std::string_view name);
    // "Standard", what a material without a shader is drawn with.
    static const Shader& Default();
    static const std::vector<Shader>& All();
};

// Shader fields hold the name, as in material files: "shader": "Unlit/Texture".
template <>
struct Codec<const Shader*> {
    static std::string Name() { return "shader"; }
    static void Read(const Shader*& out, const Json& v, LoadContext& ctx, const std::string& path);
    static void Write(const Shader* s, DumpContext&, Json& out);
    static void Visit(const Shader*&, const RefVisitor&, const std::string&) {}
};

}  // namespace bb
