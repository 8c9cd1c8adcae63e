#include "platform/app/scene_drawer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace bb {
namespace {
// Per instance: the model matrix (locations 3 to 6), its normal matrix (7 to 9), the colour (10).
// Models add their vertex colour (11) and up to four palette entries with weights (12, 13).
//
// The software renderer's time goes into shading pixels, so the sun's and the sky's light and the
// haze are worked out per vertex and only interpolated: the game's shapes are flat-faced, where
// that is exact, and its models have vertices enough for it. The haze grows with distance from
// the eye, nearly straight over a face at the distances where it shows. What must stay per pixel
// stays there: the shadow map's lookup and the spot lights' cones.
const char* kLitVs = R"(
layout(location = 0) in vec3 pos;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in mat4 model;
layout(location = 7) in mat3 normalMat;
layout(location = 10) in vec4 color;
#if SKINNED
layout(location = 11) in vec4 vertexColor;
layout(location = 12) in vec4 joints;
layout(location = 13) in vec4 weights;
uniform mat4 palette[PALETTE];
#endif
uniform mat4 viewProj;
uniform mat4 lightViewProj;
uniform vec3 lightDir;
uniform vec3 lightColor;
uniform vec3 ambient;
uniform vec3 eye;
uniform vec2 fogRange;
out vec2 vUv;
#if SKINNED
out vec4 vColor;
#else
flat out vec4 vColor;  // one colour a primitive: nothing to interpolate
#endif
out float vFog;  // unclamped: clamped per pixel, so it stays exact where it starts and ends
#if LIGHTING != 1
#if SHADOWED
out vec3 vSky;  // ambient from the sky above and the ground below
out vec3 vSun;  // the sun's share, which the shadow map cuts
out vec3 vShadow;
#else
out vec3 vLight;
#endif
#endif
#if SPOTS > 0
out vec3 vNormal;
out vec3 vWorld;
#endif
void main() {
#if SKINNED
#if SKINNED == 2
    mat4 skin = palette[int(joints.x)];  // each vertex follows one joint whole
#else
    mat4 skin = palette[int(joints.x)] * weights.x + palette[int(joints.y)] * weights.y +
                palette[int(joints.z)] * weights.z + palette[int(joints.w)] * weights.w;
#endif
    vec4 world = model * (skin * vec4(pos, 1.0));
    vec3 n = normalize(normalMat * (mat3(skin) * normal));
    vColor = color * vertexColor;
#else
    vec4 world = model * vec4(pos, 1.0);
    vec3 n = normalize(normalMat * normal);
    vColor = color;
#endif
    vUv = uv;
#if DEPTH
    vFog = 0.0;
    gl_Position = lightViewProj * world;
#else
    vFog = (distance(world.xyz, eye) - fogRange.x) / (fogRange.y - fogRange.x);
#if LIGHTING != 1
    vec3 sky = ambient * mix(0.6, 1.15, n.y * 0.5 + 0.5);
    vec3 sun = lightColor * max(dot(n, -lightDir), 0.0);
#if SHADOWED
    vSky = sky;
    vSun = sun;
    // The sun's projection is orthographic: no divide, so the map's coordinates interpolate.
    vShadow = (lightViewProj * world).xyz * 0.5 + 0.5;
#else
    vLight = sky + sun;  // outside the sun's map, which reads as lit there
#endif
#endif
#if SPOTS > 0
    vNormal = n;
    vWorld = world.xyz;
#endif
    gl_Position = viewProj * world;
#endif
})";
// LIGHTING: 0 lit, 1 unlit, 2 self-illuminated (lit, but never darker than its own colour), a
// program each: the software renderer runs both sides of a branch for every pixel.
const char* kLitFs = R"(
in vec2 vUv;
#if SKINNED
in vec4 vColor;
#else
flat in vec4 vColor;
#endif
in float vFog;
#if LIGHTING != 1
#if SHADOWED
in vec3 vSky;
in vec3 vSun;
in vec3 vShadow;
#else
in vec3 vLight;
#endif
#endif
#if SPOTS > 0
in vec3 vNormal;
in vec3 vWorld;
#endif
uniform sampler2D tex;
uniform sampler2DShadow shadowMap;
uniform vec3 fogColor;
#if SPOTS > 0
uniform vec3 spotPos[SPOTS];
uniform vec3 spotDir[SPOTS];
uniform vec3 spotColor[SPOTS];
uniform vec3 spotCone[SPOTS];  // cosine of the edge, cosine where it is full, range
#endif
out vec4 frag;
void main() {
#if DEPTH
    frag = vec4(1.0);
#else
#if TEXTURED
    vec4 base = texture(tex, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
    float fog = clamp(vFog, 0.0, 1.0);
#if LIGHTING == 1
    frag = vec4(mix(base.rgb, fogColor, fog * 0.6), base.a);
#else
#if SHADOWED
    float lit = mix(0.35, 1.0, texture(shadowMap, vec3(vShadow.xy, vShadow.z - 0.0015)));
    vec3 c = base.rgb * (vSky + vSun * lit);
#else
    vec3 c = base.rgb * vLight;
#endif
#if SPOTS > 0
    // Spot lights (a torch): a soft-edged cone that fades to nothing at its range.
    vec3 n = normalize(vNormal);
    for (int i = 0; i < SPOTS; ++i) {
        vec3 toLight = spotPos[i] - vWorld;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float cone = smoothstep(spotCone[i].x, spotCone[i].y, dot(-l, spotDir[i]));
        float fall = clamp(1.0 - dist / spotCone[i].z, 0.0, 1.0);
        c += base.rgb * spotColor[i] * (max(dot(n, l), 0.0) * 0.8 + 0.2) * cone * fall * fall;
    }
#endif
#if LIGHTING == 2
    c = max(c, base.rgb * 0.8);
#endif
    frag = vec4(mix(c, fogColor, fog), base.a);
#endif
#endif
})";
// At the far plane itself, so with the depth test it fills exactly the pixels nothing covers.
const char* kSkyVs = R"(#version 330 core
out vec2 vPos;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vPos = p;
    gl_Position = vec4(p, 1.0, 1.0);
})";
const char* kSkyFs = R"(#version 330 core
in vec2 vPos;
uniform vec4 top;
uniform vec4 horizon;
out vec4 frag;
void main() { frag = mix(horizon, top, clamp(vPos.y * 0.5 + 0.5, 0.0, 1.0)); }
)";

constexpr Color kNoCameraClear{0.192f, 0.302f, 0.475f, 1};
constexpr int kModelAttr = 3, kNormalAttr = 7, kColorAttr = 10;
constexpr int kVertexColorAttr = 11, kJointsAttr = 12, kWeightsAttr = 13;
constexpr int kShadowSize = 1024;
constexpr float kShadowReach = 45;  // metres around the point the camera looks at
// Surfaces this close above the lowest one cast nothing the shadow's bias would not hide.
constexpr float kFlatOnFloor = 0.1f;

// An odd number of negative scale factors turns the faces' winding over.
bool Mirrored(const Vector3& scale) {
    // Scale (-1, 1, 1) gives -1 and true; (-1, -1, 1) gives 1 and false, since two mirrorings make
    // a rotation.
    return scale.x * scale.y * scale.z < 0;
}

// Half the size of the world box around a local box of half size `half` that `m` places.
glm::vec3 Reach(const glm::mat4& m, const glm::vec3& half) {
    return glm::abs(glm::vec3(m[0])) * half.x + glm::abs(glm::vec3(m[1])) * half.y +
           glm::abs(glm::vec3(m[2])) * half.z;
}

// Whether a sphere lies wholly outside the sun's square, with room for the map's filtering at
// its edge: there every lookup would read the border, which is lit.
bool OutsideShadowMap(const glm::mat4& lightViewProj, const Vector3& centre, float radius) {
    const glm::vec4 p = lightViewProj * glm::vec4(centre, 1);  // orthographic: w is 1
    const float reach = 1 + radius / kShadowReach + 4.0f / kShadowSize;
    return std::fabs(p.x) > reach || std::fabs(p.y) > reach;
}

// 0 lit, 1 unlit, 2 self-illuminated; 3 and 4 are 0 and 2 outside the shadow map.
int LightingCode(const Shader& s) {
    return s.lighting == Shader::Lighting::Unlit             ? 1
           : s.lighting == Shader::Lighting::SelfIlluminated ? 2
                                                             : 0;
}

}  // namespace

// The view's six planes (x·n + d >= 0 inside), from the combined matrix, for -w <= z <= w clips.
struct SceneDrawer::Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns first, so a row is gathered across the four columns. A point is
        // inside when -w <= x <= w, which makes r3 + r0 and r3 - r0 the left and right planes; y
        // and z follow in the same way.
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // Unit normals make the value in Outside a true distance, comparable with a radius.
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Errs towards drawing: a sphere is dropped only when it lies wholly behind one plane, so one
    // near a corner can be kept though it is out of view.
    bool Outside(const Vector3& c, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -radius) return true;
        return false;
    }
};

bool SceneDrawer::LitProgram::Build(bool textured, int skinned, bool depth, int lighting, int spots,
                                    bool shadowed, std::string& error) {
    const std::string head =
        std::string("#version 330 core\n#define TEXTURED ") + (textured ? "1" : "0") +
        "\n#define SKINNED " + std::to_string(skinned) + "\n#define DEPTH " + (depth ? "1" : "0") +
        "\n#define LIGHTING " + std::to_string(lighting) + "\n#define PALETTE " +
        std::to_string(Model::kMaxPalette) + "\n#define SPOTS " + std::to_string(spots) +
        "\n#define SHADOWED " + (shadowed ? "1" : "0") + "\n";
    if (!program.Build((head + kLitVs).c_str(), (head + kLitFs).c_str(), error)) return false;
    lightViewProj = program.Uniform("lightViewProj");
    shadowMap = program.Uniform("shadowMap");
    eye = program.Uniform("eye");
    fogColor = program.Uniform("fogColor");
    fogRange = program.Uniform("fogRange");
    palette = program.Uniform("palette");
    viewProj = program.Uniform("viewProj");
    lightDir = program.Uniform("lightDir");
    lightColor = program.Uniform("lightColor");
    ambient = program.Uniform("ambient");
    tex = program.Uniform("tex");
    spotPos = program.Uniform("spotPos");
    spotDir = program.Uniform("spotDir");
    spotColor = program.Uniform("spotColor");
    spotCone = program.Uniform("spotCone");
    return true;
}

bool SceneDrawer::BuildLitSet(int spots, std::string& error) {
    LitProgram* set = litSets_[spots];
    for (int i = 0; i < 4; ++i)
        if (!set[i].Build(i & 1, i & 2 ? 1 : 0, false, 0, spots, true, error)) return false;
    for (int i = 0; i < 4; ++i)
        if (!set[4 + i].Build(i & 1, false, false, 1 + (i >> 1), spots, i >> 1, error))
            return false;
    for (int i = 0; i < 4; ++i)
        if (!set[8 + i].Build(i & 1, false, false, i >> 1 ? 2 : 0, spots, false, error))
            return false;
    for (int i = 0; i < 2; ++i)
        if (!set[12 + i].Build(i & 1, 2, false, 0, spots, true, error)) return false;
    litBuilt_[spots] = true;
    return true;
}

bool SceneDrawer::Init(const std::string& assetsDir, std::string& error) {
    assetsDir_ = assetsDir;
    // No spot light and one (the torch) are what levels have; more are built when first lit.
    if (!BuildLitSet(0, error) || !BuildLitSet(1, error)) return false;
    if (!depth_[0].Build(false, 0, true, 0, 0, true, error) ||
        !depth_[1].Build(false, 1, true, 0, 0, true, error) ||
        !depth_[2].Build(false, 2, true, 0, 0, true, error))
        return false;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map nothing is known to stand nearer the sun: its border reads as far away.
    const float border[4] = {1, 1, 1, 1};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map's frame buffer is incomplete";
        return false;
    }
    glGenBuffers(1, &modelInstances_);
    if (!sky_.Build(kSkyVs, kSkyFs, error)) return false;
    skyTop_ = sky_.Uniform("top");
    skyHorizon_ = sky_.Uniform("horizon");
    white_ = gl::WhiteTexture();
    textureIds_ = {0};
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instances_);
    return true;
}

// Needs the GL context still current. textures_ holds gl::Texture objects, which delete their own
// names.
SceneDrawer::~SceneDrawer() {
    for (auto& [k, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [k, m] : modelMeshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [k, t] : modelTextures_) glDeleteTextures(1, &t);
    if (instances_) glDeleteBuffers(1, &instances_);
    if (modelInstances_) glDeleteBuffers(1, &modelInstances_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (white_) glDeleteTextures(1, &white_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

// Built at first use, then kept per primitive. The box found on the way is what Draw culls with.
const SceneDrawer::MeshBuffers& SceneDrawer::Mesh(int primitive) {
    auto it = meshes_.find(primitive);
    if (it != meshes_.end()) return it->second;
    const PrimitiveMeshData& d = PrimitiveMesh(static_cast<PrimitiveType>(primitive));
    std::vector<float> interleaved;
    interleaved.reserve(d.vertexCount() * 8);
    // Starting from the far ends, the first vertex replaces both corners. -max is needed because
    // min() of a float is the smallest positive value.
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < d.vertexCount(); ++i) {
        const Vector3 p(d.positions[i * 3], d.positions[i * 3 + 1], d.positions[i * 3 + 2]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        interleaved.insert(interleaved.end(),
                           {p.x, p.y, p.z, d.normals[i * 3], d.normals[i * 3 + 1],
                            d.normals[i * 3 + 2], d.uvs[i * 2], d.uvs[i * 2 + 1]});
    }
    MeshBuffers m;
    m.centre = (lo + hi) * 0.5f;
    m.halfSize = (hi - lo) * 0.5f;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    // The vertex array has to be bound before the index buffer, whose binding it stores.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    // The instance attributes read the shared instance buffer; DrawRun points them at its run.
    for (int a = kModelAttr; a <= kColorAttr; ++a) {
        // A divisor of 1 steps these once per instance instead of once per vertex.
        glEnableVertexAttribArray(static_cast<GLuint>(a));
        glVertexAttribDivisor(static_cast<GLuint>(a), 1);
    }
    // Unbound so that a later index buffer binding cannot change this mesh.
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(d.indices.size());
    return meshes_[primitive] = m;
}

// A failed load is kept as null, so it is logged once and not tried again every frame; the objects
// then draw in their plain colour.
const gl::Texture* SceneDrawer::TextureFor(const std::string& asset) {
    if (asset.empty()) return nullptr;
    auto it = textures_.find(asset);
    if (it != textures_.end()) return it->second.get();
    auto tex = std::make_unique<gl::Texture>();
    const std::string file = (std::filesystem::path(assetsDir_) / asset).string();
    if (!tex->FromFile(file)) {
        Debug::Log("Cannot load the picture " + file);
        tex.reset();
    }
    return (textures_[asset] = std::move(tex)).get();
}

// Key layout: texture slot above bit 8, mirrored in bit 7, lighting in bits 4-6 (LightingCode's,
// or 3 and 4 for lit and self-illuminated wholly outside the shadow map), mesh in bits 0-3.
void SceneDrawer::DrawRun(size_t first, size_t count, bool depth) {
    const uint64_t key = order_[first].key;
    const int primitive = static_cast<int>(key & 0xf);
    const int lighting = static_cast<int>((key >> 4) & 0x7);
    const bool mirrored = (key >> 7) & 1;
    const uint32_t slot = static_cast<uint32_t>(key >> 8);
    if (depth) {
        // Unlit things (markers, arrows) cast no shadow, nor do those outside the sun's map.
        if (lighting != 0 && lighting != 2) return;
        Bind(depth_[0], kDepthPrimitive);
    } else {
        const int program = lighting ? 2 + lighting * 2 + (slot ? 1 : 0) : slot ? 1 : 0;
        Bind(lit_[program], program);
        if (slot) glBindTexture(GL_TEXTURE_2D, textureIds_[slot]);
    }

    // The primitives wind clockwise seen from outside; a mirroring scale turns them over.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    const MeshBuffers& mb = Mesh(primitive);
    glBindVertexArray(mb.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const GLsizei stride = sizeof(Instance);
    const size_t at = first * sizeof(Instance);
    const auto offset = [&](size_t bytes) { return reinterpret_cast<void*>(at + bytes); };
    for (size_t c = 0; c < 4; ++c)
        glVertexAttribPointer(static_cast<GLuint>(kModelAttr + c), 4, GL_FLOAT, GL_FALSE, stride,
                              offset(offsetof(Instance, model) + sizeof(float) * 4 * c));
    for (size_t c = 0; c < 3; ++c)
        glVertexAttribPointer(static_cast<GLuint>(kNormalAttr + c), 3, GL_FLOAT, GL_FALSE, stride,
                              offset(offsetof(Instance, normal) + sizeof(float) * 3 * c));
    glVertexAttribPointer(kColorAttr, 4, GL_FLOAT, GL_FALSE, stride,
                          offset(offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, mb.count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats_.drawCalls;
}

std::optional<SceneDrawer::Backdrop> SceneDrawer::PlainBackdrop() const {
    if (!MeshRenderer::Live().empty()) return std::nullopt;
    for (const SkinnedMeshRenderer* r : SkinnedMeshRenderer::Live())
        if (r->model) return std::nullopt;
    Ref<Camera> cam = Camera::current();
    Backdrop b;
    b.clear = cam ? cam->clearColor : kNoCameraClear;
    b.clear.a = 1;
    const MaterialRef sky = RenderSettings::skybox();
    b.sky = cam && sky;
    if (b.sky) b.skyTop = sky->color;
    return b;
}

void SceneDrawer::Draw(const Scene&, int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    Ref<Camera> cam = Camera::current();
    Color clear = cam ? cam->clearColor : kNoCameraClear;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam) return;

    const Transform& ct = cam->transform();
    const Vector3 eye = ct.position();
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), aspect,
                                                 cam->nearClipPlane, cam->farClipPlane);
    const glm::mat4 view = glm::lookAtLH(eye, eye + ct.forward(), ct.up());
    const glm::mat4 viewProj = proj * view;
    const Frustum frustum(viewProj);

    // The first enabled directional light lights the scene; without one, a soft light from above.
    Vector3 lightDir = glm::normalize(Vector3(0.3f, -1.0f, 0.5f));
    Vector3 lightColor(0.8f);
    for (const Light* l : Light::Live())
        if (l->lightType == LightType::Directional) {
            lightDir = glm::normalize(l->transform().forward());
            lightColor = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
            break;
        }
    float spotPos[kMaxSpots * 3], spotDir[kMaxSpots * 3], spotColor[kMaxSpots * 3],
        spotCone[kMaxSpots * 3];
    int spots = 0;
    for (const Light* l : Light::Live()) {
        if (l->lightType != LightType::Spot || spots == kMaxSpots) continue;
        const Vector3 pos = l->transform().position();
        const Vector3 dir = glm::normalize(l->transform().forward());
        const Vector3 col = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
        const float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
        const float cone[3] = {std::cos(half), std::cos(half * 0.7f), std::max(l->range, 0.01f)};
        for (int k = 0; k < 3; ++k) {
            spotPos[spots * 3 + k] = pos[k];
            spotDir[spots * 3 + k] = dir[k];
            spotColor[spots * 3 + k] = col[k];
            spotCone[spots * 3 + k] = cone[k];
        }
        ++spots;
    }

    // The sun's view: a square around the point the camera looks at, so the shadows near the
    // player are sharp wherever the level is.
    const Vector3 focus = eye + ct.forward() * (kShadowReach * 0.6f);
    const Vector3 up = std::fabs(lightDir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAtLH(focus - lightDir * 80.0f, focus, up);
    const glm::mat4 lightViewProj =
        glm::orthoLH_NO(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.0f, 200.0f) *
        lightView;

    opaque_.clear();
    floors_.clear();
    transparent_.clear();
    lowestSolid_ = std::numeric_limits<float>::infinity();
    for (MeshRenderer* r : MeshRenderer::Live()) {
        ++stats_.renderers;
        const Transform& t = r->transform();
        const Vector3 position = t.position();
        const Vector3 scale = t.lossyScale();
        const MeshBuffers& mb = Mesh(static_cast<int>(r->mesh));
        glm::mat4 model = glm::translate(glm::mat4(1), position) * glm::mat4_cast(t.rotation());
        model = glm::scale(model, scale);
        const Vector3 centre = Vector3(model * glm::vec4(mb.centre, 1));
        const float radius = glm::length(mb.halfSize * glm::abs(scale));
        if (frustum.Outside(centre, radius)) {
            ++stats_.culled;
            continue;
        }
        const Material* m = r->sharedMaterial.get();
        const Shader& s = m ? m->drawnWith() : Shader::Default();
        const Color c = m ? m->color : Color{0.8f, 0.8f, 0.8f, 1};
        const gl::Texture* tex = m && s.textured ? TextureFor(m->mainTexture.path) : nullptr;
        uint32_t slot = 0;
        if (tex) {
            auto [it, added] =
                textureSlots_.try_emplace(tex->id, static_cast<uint32_t>(textureIds_.size()));
            if (added) textureIds_.push_back(tex->id);
            slot = it->second;
        }
        int lighting = LightingCode(s);
        if (lighting != 1 && OutsideShadowMap(lightViewProj, centre, radius))
            lighting = lighting == 0 ? 3 : 4;
        Item item;
        item.key = (uint64_t{slot} << 8) | (uint64_t{Mirrored(scale)} << 7) |
                   (static_cast<uint64_t>(lighting) << 4) | static_cast<uint64_t>(r->mesh);
        item.distance = glm::length(position - eye);
        item.order = r->creationOrder();
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
        std::memcpy(item.instance.model, glm::value_ptr(model), sizeof item.instance.model);
        std::memcpy(item.instance.normal, glm::value_ptr(normalMat), sizeof item.instance.normal);
        item.instance.color[0] = c.r;
        item.instance.color[1] = c.g;
        item.instance.color[2] = c.b;
        item.instance.color[3] = c.a;
        item.height = position.y;
        item.floor = !s.transparent && r->mesh == PrimitiveType::Plane &&
                     glm::normalize(normalMat * Vector3(0, 1, 0)).y > 0.9999f;
        if (item.floor) {
            floors_.push_back(item);
            continue;
        }
        lowestSolid_ = std::min(lowestSolid_, centre.y - Reach(model, mb.halfSize).y);
        (s.transparent ? transparent_ : opaque_).push_back(item);
    }

    // Opaque: grouped by what a draw shares, and the groups nearest first, so what stands in
    // front is mostly drawn before what it hides. Within a group the hierarchy's order stays:
    // of two faces at exactly the same depth (a driver's head flush with the cabin roof) the
    // later one shows, as the designer laid them out.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    runs_.clear();
    nearest_.clear();
    for (size_t i = 0; i < opaque_.size();) {
        size_t j = i;
        float nearest = opaque_[i].distance;
        for (; j < opaque_.size() && opaque_[j].key == opaque_[i].key; ++j)
            nearest = std::min(nearest, opaque_[j].distance);
        runs_.push_back({i, j - i});
        nearest_.push_back(nearest);
        i = j;
    }
    runOrder_.resize(runs_.size());
    for (size_t i = 0; i < runOrder_.size(); ++i) runOrder_[i] = i;
    std::stable_sort(runOrder_.begin(), runOrder_.end(),
                     [&](size_t a, size_t b) { return nearest_[a] < nearest_[b]; });
    std::vector<Run> sorted;
    for (size_t i : runOrder_) sorted.push_back(runs_[i]);
    runs_.swap(sorted);
    order_.clear();
    for (Run& r : runs_) {
        const size_t at = order_.size();
        order_.insert(order_.end(), opaque_.begin() + static_cast<std::ptrdiff_t>(r.first),
                      opaque_.begin() + static_cast<std::ptrdiff_t>(r.first + r.count));
        r.first = at;
    }
    // Floors (the ground, the roads on it) go after the solids that stand on them, the highest
    // first, so the pixels they share are shaded once, for what is on top.
    std::sort(floors_.begin(), floors_.end(), [](const Item& a, const Item& b) {
        return a.height != b.height ? a.height > b.height : a.order < b.order;
    });
    const size_t solidRuns = runs_.size();
    for (size_t i = 0; i < floors_.size();) {
        size_t j = i;
        while (j < floors_.size() && floors_[j].key == floors_[i].key) ++j;
        runs_.push_back({order_.size(), j - i});
        order_.insert(order_.end(), floors_.begin() + static_cast<std::ptrdiff_t>(i),
                      floors_.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    const size_t opaqueRuns = runs_.size();
    // Transparent objects last, farthest first, without writing depth; neighbours in that order
    // that share a look still go out together.
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
    for (size_t i = 0; i < transparent_.size();) {
        size_t j = i;
        while (j < transparent_.size() && transparent_[j].key == transparent_[i].key) ++j;
        runs_.push_back({order_.size(), j - i});
        order_.insert(order_.end(), transparent_.begin() + static_cast<std::ptrdiff_t>(i),
                      transparent_.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }

    // Every instance of the frame in one upload, in the order drawn; the draws then point into it.
    staging_.clear();
    for (const Item& it : order_) staging_.push_back(it.instance);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(std::max<size_t>(staging_.size(), 1) * sizeof(Instance)),
                 staging_.empty() ? nullptr : staging_.data(), GL_STREAM_DRAW);

    CollectModels(eye, frustum, lightViewProj, std::tan(glm::radians(cam->fieldOfView) * 0.5f));

    // A floor shadows only what lies below it: the lowest ones (the ground and the roads laid
    // on it, nearer to it than the shadow's bias can tell apart) have nothing to cast on, and
    // leaving them out of the sun's view saves the map's whole area. They are last in their runs.
    float lowest = lowestSolid_;
    for (const Item& f : floors_) lowest = std::min(lowest, f.height);
    const float castsAbove = lowest + kFlatOnFloor;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    GLint screenFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (LitProgram* p : {&depth_[0], &depth_[1], &depth_[2]}) {
        p->program.Use();
        glUniformMatrix4fv(p->lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    }
    bound_ = -1;
    for (size_t r = 0; r < opaqueRuns; ++r) {
        size_t count = runs_[r].count;
        if (r >= solidRuns)
            while (count > 0 && order_[runs_[r].first + count - 1].height <= castsAbove) --count;
        if (count > 0) DrawRun(runs_[r].first, count, true);
    }
    DrawModels(true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFbo));
    glViewport(0, 0, width, height);

    const Color amb = RenderSettings::ambientLight();
    const MaterialRef skyMaterial = RenderSettings::skybox();
    const Color skyTop = skyMaterial ? skyMaterial->color : clear;
    const Vector3 haze = skyMaterial ? Vector3(0.6f) + Vector3(skyTop.r, skyTop.g, skyTop.b) * 0.4f
                                     : Vector3(clear.r, clear.g, clear.b);
    const float fogEnd = std::min(cam->farClipPlane, 170.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    // The software renderer runs a loop's body once more than it counts for every pixel, even
    // a loop over no lights: each count of spot lights has programs of its own, the loop fixed.
    if (!litBuilt_[spots]) {
        std::string error;
        if (!BuildLitSet(spots, error)) {
            Debug::Log("The window cannot light " + std::to_string(spots) +
                       " spot lights: " + error);
            spots = 1;
        }
    }
    lit_ = litSets_[spots];
    for (int i = 0; i < kLitPrograms; ++i) {
        LitProgram& p = lit_[i];
        p.program.Use();
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform3f(p.lightDir, lightDir.x, lightDir.y, lightDir.z);
        glUniform3f(p.lightColor, lightColor.x, lightColor.y, lightColor.z);
        glUniform3f(p.ambient, amb.r + 0.15f, amb.g + 0.15f, amb.b + 0.15f);
        glUniform3f(p.eye, eye.x, eye.y, eye.z);
        glUniform3f(p.fogColor, haze.x, haze.y, haze.z);
        glUniform2f(p.fogRange, fogEnd * 0.35f, fogEnd);
        glUniform1i(p.tex, 0);
        glUniform1i(p.shadowMap, 1);
        if (spots > 0) {
            glUniform3fv(p.spotPos, spots, spotPos);
            glUniform3fv(p.spotDir, spots, spotDir);
            glUniform3fv(p.spotColor, spots, spotColor);
            glUniform3fv(p.spotCone, spots, spotCone);
        }
    }
    bound_ = -1;
    // Opaque solids show only their outside: their back faces, hidden behind the front ones,
    // would otherwise be shaded about as often as the front in the order the triangles come.
    // The shadow map keeps both, so thin and open shapes still cast.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (size_t r = 0; r < opaqueRuns; ++r) DrawRun(runs_[r].first, runs_[r].count, false);
    DrawModels(false);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    // The skybox as a gradient from its colour at the top to a paler horizon, behind everything.
    if (skyMaterial) {
        const Color top = skyTop;
        glDepthMask(GL_FALSE);
        sky_.Use();
        bound_ = -1;
        glUniform4f(skyTop_, top.r, top.g, top.b, 1);
        glUniform4f(skyHorizon_, 0.6f + top.r * 0.4f, 0.6f + top.g * 0.4f, 0.6f + top.b * 0.4f, 1);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (size_t r = opaqueRuns; r < runs_.size(); ++r)
        DrawRun(runs_[r].first, runs_[r].count, false);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// The key is the batch's address, so a batch must stay in place and unchanged for as long as it is
// cached.
const SceneDrawer::MeshBuffers& SceneDrawer::ModelMesh(const ModelBatch& batch) {
    auto it = modelMeshes_.find(&batch);
    if (it != modelMeshes_.end()) return it->second;
    MeshBuffers m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(float)),
                 batch.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.indices.size() * sizeof(uint32_t)),
                 batch.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = ModelBatch::kStride * sizeof(float);
    const auto attr = [&](GLuint at, GLint size, size_t offset) {
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
    };
    // Offsets count floats within a vertex: position 0, normal 3, uv 6, colour 8, joints 12,
    // weights 16. The locations match kLitVs.
    attr(0, 3, 0);
    attr(1, 3, 3);
    attr(2, 2, 6);
    attr(kVertexColorAttr, 4, 8);
    attr(kJointsAttr, 4, 12);
    attr(kWeightsAttr, 4, 16);
    for (int a = kModelAttr; a <= kColorAttr; ++a) {
        glEnableVertexAttribArray(static_cast<GLuint>(a));
        glVertexAttribDivisor(static_cast<GLuint>(a), 1);
    }
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(batch.indices.size());
    return modelMeshes_[&batch] = m;
}

GLuint SceneDrawer::ModelTexture(const Model& model, int image) {
    // Puts in 0 first and fills it through the iterator, so one lookup serves both cases. `image`
    // must be a valid index; DrawModels asks only when it is not negative.
    auto [it, added] = modelTextures_.try_emplace({&model, image}, 0);
    if (!added) return it->second;
    const ModelImage& im = model.images[static_cast<size_t>(image)];
    glGenTextures(1, &it->second);
    glBindTexture(GL_TEXTURE_2D, it->second);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, im.width, im.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 im.rgba.data());
    // The minifying filter below reads between mipmap levels, so they have to exist.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeats, unlike the pictures in gl::Texture, so a model's uv may run past 0 to 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return it->second;
}

// Models are few next to the primitives, and most that move have a pose of their own, so they
// are grouped only by batch and palette: the street's trees and houses, which stand in their
// rest pose, still share one draw each. A model small on the screen is drawn from its coarser
// batches where it has them, and the sun's map always takes those: a crowd's vertices cost the
// software renderer more than its pixels.
void SceneDrawer::CollectModels(const Vector3& eye, const Frustum& frustum,
                                const glm::mat4& lightViewProj, float tanHalfFov) {
    models_.clear();
    shadowModels_.clear();
    for (SkinnedMeshRenderer* r : SkinnedMeshRenderer::Live()) {
        if (!r->model) continue;
        ++stats_.renderers;
        const Model& m = *r->model.model;
        const Transform& t = r->transform();
        const Vector3 position = t.position();
        const Vector3 scale = t.lossyScale();
        glm::mat4 world = glm::translate(glm::mat4(1), position) * glm::mat4_cast(t.rotation());
        world = glm::scale(world, scale);
        // Limbs reach past the rest pose's box while they move.
        const Vector3 centre = Vector3(world * glm::vec4((m.boundsMin + m.boundsMax) * 0.5f, 1));
        const float radius =
            glm::length((m.boundsMax - m.boundsMin) * 0.5f * glm::abs(scale)) * 1.3f;
        if (frustum.Outside(centre, radius)) {
            ++stats_.culled;
            continue;
        }
        const Material* mat = r->sharedMaterial.get();
        const Color c = mat ? mat->color : Color{1, 1, 1, 1};
        Instance inst;
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(world)));
        std::memcpy(inst.model, glm::value_ptr(world), sizeof inst.model);
        std::memcpy(inst.normal, glm::value_ptr(normalMat), sizeof inst.normal);
        inst.color[0] = c.r;
        inst.color[1] = c.g;
        inst.color[2] = c.b;
        inst.color[3] = c.a;
        const float distance = glm::length(position - eye);
        lowestSolid_ =
            std::min(lowestSolid_, centre.y - Reach(world, (m.boundsMax - m.boundsMin) * 0.5f).y);
        const float height = (m.boundsMax.y - m.boundsMin.y) * std::fabs(scale.y);
        const float share = height / std::max(2 * distance * tanHalfFov, 1e-6f);
        // A picture put on the renderer's material (a costume picked in the level) is worn over
        // the model's own colours in place of the model's picture.
        const gl::Texture* worn =
            mat && mat->drawnWith().textured ? TextureFor(mat->mainTexture.path) : nullptr;
        for (const ModelBatch& b : m.BatchesAt(share)) {
            const GLuint texture = worn ? worn->id : b.image >= 0 ? ModelTexture(m, b.image) : 0;
            models_.push_back({&b, &m, &r->palette(), distance, Mirrored(scale), texture, inst});
        }
        // Wholly outside the sun's square it would only be clipped away there.
        if (!OutsideShadowMap(lightViewProj, centre, radius))
            for (const ModelBatch& b : m.BatchesAt(0))
                shadowModels_.push_back(
                    {&b, &m, &r->palette(), distance, Mirrored(scale), 0, inst});
    }
    const auto byDraw = [](const ModelItem& a, const ModelItem& b) {
        return a.batch != b.batch         ? a.batch < b.batch
               : a.palette != b.palette   ? a.palette < b.palette
               : a.mirrored != b.mirrored ? a.mirrored < b.mirrored
               : a.texture != b.texture   ? a.texture < b.texture
                                          : a.distance < b.distance;
    };
    std::sort(models_.begin(), models_.end(), byDraw);
    std::sort(shadowModels_.begin(), shadowModels_.end(), byDraw);
    // One upload for both passes: the view's items, then the sun's.
    modelStaging_.clear();
    for (const ModelItem& it : models_) modelStaging_.push_back(it.instance);
    for (const ModelItem& it : shadowModels_) modelStaging_.push_back(it.instance);
    glBindBuffer(GL_ARRAY_BUFFER, modelInstances_);
    glBufferData(
        GL_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(std::max<size_t>(modelStaging_.size(), 1) * sizeof(Instance)),
        modelStaging_.empty() ? nullptr : modelStaging_.data(), GL_STREAM_DRAW);
}

void SceneDrawer::DrawModels(bool depth) {
    const std::vector<ModelItem>& items = depth ? shadowModels_ : models_;
    const size_t base = depth ? models_.size() : 0;  // where the pass's instances start
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && items[j].batch == items[i].batch &&
               items[j].palette == items[i].palette && items[j].mirrored == items[i].mirrored &&
               items[j].texture == items[i].texture)
            ++j;
        const ModelItem& first = items[i];
        // glTF winds counter-clockwise seen from outside.
        glFrontFace(first.mirrored ? GL_CW : GL_CCW);
        const bool textured = first.texture != 0;
        // Models whose every vertex follows one joint whole skip the blend of four.
        const bool one = first.batch->oneJoint;
        const int variant = (one ? 12 : 2) + (textured ? 1 : 0);
        LitProgram& p = depth ? depth_[one ? 2 : 1] : lit_[variant];
        Bind(p, depth ? kDepthModel + (one ? 1 : 0) : variant);
        if (!depth && textured) glBindTexture(GL_TEXTURE_2D, first.texture);
        const auto& palette = *first.palette;
        if (!palette.empty())
            glUniformMatrix4fv(p.palette, static_cast<GLsizei>(palette.size()), GL_FALSE,
                               glm::value_ptr(palette[0]));
        const MeshBuffers& mb = ModelMesh(*first.batch);
        glBindVertexArray(mb.vao);
        glBindBuffer(GL_ARRAY_BUFFER, modelInstances_);
        const GLsizei stride = sizeof(Instance);
        const size_t at = (base + i) * sizeof(Instance);
        const auto offset = [&](size_t bytes) { return reinterpret_cast<void*>(at + bytes); };
        for (size_t c = 0; c < 4; ++c)
            glVertexAttribPointer(static_cast<GLuint>(kModelAttr + c), 4, GL_FLOAT, GL_FALSE,
                                  stride,
                                  offset(offsetof(Instance, model) + sizeof(float) * 4 * c));
        for (size_t c = 0; c < 3; ++c)
            glVertexAttribPointer(static_cast<GLuint>(kNormalAttr + c), 3, GL_FLOAT, GL_FALSE,
                                  stride,
                                  offset(offsetof(Instance, normal) + sizeof(float) * 3 * c));
        glVertexAttribPointer(kColorAttr, 4, GL_FLOAT, GL_FALSE, stride,
                              offset(offsetof(Instance, color)));
        glDrawElementsInstanced(GL_TRIANGLES, mb.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++stats_.drawCalls;
        i = j;
    }
}

}  // namespace bb
