#include "platform/app/scene_drawer.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace bb {
namespace {
const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 pos;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 model;
uniform mat4 viewProj;
uniform mat3 normalMat;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = normalMat * normal;
    vUv = uv;
    gl_Position = viewProj * model * vec4(pos, 1.0);
})";
// lighting: 0 lit, 1 unlit, 2 self-illuminated (lit, but never darker than its own colour).
const char* kLitFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D tex;
uniform vec4 color;
uniform int lighting;
uniform vec3 lightDir;
uniform vec3 lightColor;
uniform vec3 ambient;
out vec4 frag;
void main() {
    vec4 base = texture(tex, vUv) * color;
    if (lighting == 1) { frag = base; return; }
    float d = max(dot(normalize(vNormal), -lightDir), 0.0);
    vec3 lit = base.rgb * (ambient + lightColor * d);
    if (lighting == 2) lit = max(lit, base.rgb * 0.8);
    frag = vec4(lit, base.a);
})";
const char* kSkyVs = R"(#version 330 core
out vec2 vPos;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vPos = p;
    gl_Position = vec4(p, 0.999, 1.0);
})";
const char* kSkyFs = R"(#version 330 core
in vec2 vPos;
uniform vec4 top;
uniform vec4 horizon;
out vec4 frag;
void main() { frag = mix(horizon, top, clamp(vPos.y * 0.5 + 0.5, 0.0, 1.0)); }
)";
}  // namespace

bool SceneDrawer::Init(const std::string& assetsDir, std::string& error) {
    assetsDir_ = assetsDir;
    if (!lit_.Build(kLitVs, kLitFs, error)) return false;
    if (!sky_.Build(kSkyVs, kSkyFs, error)) return false;
    white_ = gl::WhiteTexture();
    glGenVertexArrays(1, &skyVao_);
    return true;
}

SceneDrawer::~SceneDrawer() {
    for (auto& [k, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (white_) glDeleteTextures(1, &white_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

const SceneDrawer::MeshBuffers& SceneDrawer::Mesh(int primitive) {
    auto it = meshes_.find(primitive);
    if (it != meshes_.end()) return it->second;
    const PrimitiveMeshData& d = PrimitiveMesh(static_cast<PrimitiveType>(primitive));
    std::vector<float> interleaved;
    interleaved.reserve(d.vertexCount() * 8);
    for (size_t i = 0; i < d.vertexCount(); ++i) {
        interleaved.insert(
            interleaved.end(),
            {d.positions[i * 3], d.positions[i * 3 + 1], d.positions[i * 3 + 2], d.normals[i * 3],
             d.normals[i * 3 + 1], d.normals[i * 3 + 2], d.uvs[i * 2], d.uvs[i * 2 + 1]});
    }
    MeshBuffers m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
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
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(d.indices.size());
    return meshes_[primitive] = m;
}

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

void SceneDrawer::Draw(const Scene& scene, int width, int height) {
    glViewport(0, 0, width, height);
    Ref<Camera> cam = Camera::current();
    Color clear = cam ? cam->clearColor : Color{0.192f, 0.302f, 0.475f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam) return;

    // The skybox as a gradient from its colour at the top to a paler horizon.
    if (MaterialRef sky = RenderSettings::skybox()) {
        Color top = sky->color;
        glDisable(GL_DEPTH_TEST);
        sky_.Use();
        glUniform4f(sky_.Uniform("top"), top.r, top.g, top.b, 1);
        glUniform4f(sky_.Uniform("horizon"), 0.6f + top.r * 0.4f, 0.6f + top.g * 0.4f,
                    0.6f + top.b * 0.4f, 1);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    const Transform& ct = cam->transform();
    const Vector3 eye = ct.position();
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), aspect,
                                                 cam->nearClipPlane, cam->farClipPlane);
    const glm::mat4 view = glm::lookAtLH(eye, eye + ct.forward(), ct.up());
    const glm::mat4 viewProj = proj * view;

    // The first enabled directional light lights the scene; without one, a soft light from above.
    Vector3 lightDir = glm::normalize(Vector3(0.3f, -1.0f, 0.5f));
    Vector3 lightColor(0.8f);
    std::vector<MeshRenderer*> opaque, transparent;
    std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
        if (!g.activeInHierarchy()) return;
        for (auto& c : g.components()) {
            if (auto* l = dynamic_cast<Light*>(c.get()); l && l->enabled() &&
                                                         l->lightType == LightType::Directional &&
                                                         lightColor == Vector3(0.8f)) {
                lightDir = glm::normalize(l->transform().forward());
                lightColor = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
            }
            if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->enabled()) {
                const Material* m = r->sharedMaterial.get();
                (m && m->drawnWith().transparent ? transparent : opaque).push_back(r);
            }
        }
        for (auto& ch : g.children()) walk(*ch);
    };
    for (auto& r : scene.roots()) walk(*r);

    const Color amb = RenderSettings::ambientLight();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    lit_.Use();
    glUniformMatrix4fv(lit_.Uniform("viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(lit_.Uniform("lightDir"), lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(lit_.Uniform("lightColor"), lightColor.x, lightColor.y, lightColor.z);
    glUniform3f(lit_.Uniform("ambient"), amb.r + 0.15f, amb.g + 0.15f, amb.b + 0.15f);
    glUniform1i(lit_.Uniform("tex"), 0);
    glActiveTexture(GL_TEXTURE0);

    auto drawOne = [&](MeshRenderer* r) {
        const Transform& t = r->transform();
        glm::mat4 model = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
        model = glm::scale(model, t.lossyScale());
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(lit_.Uniform("model"), 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(lit_.Uniform("normalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
        const Material* m = r->sharedMaterial.get();
        const Shader& s = m ? m->drawnWith() : Shader::Default();
        const Color c = m ? m->color : Color{0.8f, 0.8f, 0.8f, 1};
        glUniform4f(lit_.Uniform("color"), c.r, c.g, c.b, c.a);
        glUniform1i(lit_.Uniform("lighting"), s.lighting == Shader::Lighting::Unlit ? 1
                                              : s.lighting == Shader::Lighting::SelfIlluminated
                                                  ? 2
                                                  : 0);
        const gl::Texture* tex = m && s.textured ? TextureFor(m->mainTexture.path) : nullptr;
        glBindTexture(GL_TEXTURE_2D, tex ? tex->id : white_);
        const MeshBuffers& mb = Mesh(static_cast<int>(r->mesh));
        glBindVertexArray(mb.vao);
        glDrawElements(GL_TRIANGLES, mb.count, GL_UNSIGNED_INT, nullptr);
    };
    glDisable(GL_BLEND);
    for (auto* r : opaque) drawOne(r);
    // Transparent objects last, farthest first, without writing depth.
    std::sort(transparent.begin(), transparent.end(), [&](MeshRenderer* a, MeshRenderer* b) {
        return glm::length(a->transform().position() - eye) >
               glm::length(b->transform().position() - eye);
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto* r : transparent) drawOne(r);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace bb
