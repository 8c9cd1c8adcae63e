#pragma once
// Draws the running scene as the player's camera sees it: every enabled MeshRenderer with its
// material (lit, unlit, transparent) and every posed model, one directional light with its shadow
// map, the spot lights, the skybox or the camera's clear colour.
//
// The software renderer a phone-sized budget is measured on spends its time shading pixels, so
// the frame is built to shade few: renderers outside the view are left out, opaque ones are
// drawn nearest first so hidden pixels fail the depth test before shading, floors (the ground,
// the roads on it) after what stands on them, the sky fills only what nothing covers,
// untextured materials skip the texture fetch, and the light and haze that need no pixel of their
// own are worked out per vertex. It runs both sides of a branch and a loop's body once more than it
// counts for every pixel, so what varies by draw is a program of its own. Its vertices go through
// one thread, so models small on the screen are drawn from their coarser bodies.
// Renderers sharing a mesh and a look go out in one instanced draw (the city's trees, buildings and
// traffic).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/gl.h"
#include "platform/core/engine.h"
#include "platform/render/model.h"

namespace bb {

class MeshRenderer;

class SceneDrawer {
  public:
    bool Init(const std::string& assetsDir, std::string& error);
    ~SceneDrawer();
    void Draw(const Scene& scene, int width, int height);
    // What Draw would fill the screen with when no renderer is live: the camera's clear colour
    // and the sky's gradient, both fixed on the screen (front-end screens draw nothing else).
    // None while something 3D is there to draw.
    struct Backdrop {
        Color clear;
        bool sky = false;
        Color skyTop;
        bool operator==(const Backdrop&) const = default;
    };
    std::optional<Backdrop> PlainBackdrop() const;
    const gl::Texture* TextureFor(const std::string& asset);  // shared with the UI drawer

    // What the last frame drew, for tests and the benchmarks.
    struct Stats {
        int renderers = 0;  // enabled on active objects
        int culled = 0;     // outside the view
        int drawCalls = 0;  // instanced draws of the meshes
    };
    const Stats& stats() const { return stats_; }

  private:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
        Vector3 centre{0}, halfSize{0};  // the mesh's own bounding box
    };
    // One program variant and where its uniforms are: looked up once, not per draw.
    struct LitProgram {
        gl::Program program;
        GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, tex = -1;
        GLint lightViewProj = -1, shadowMap = -1, eye = -1, fogColor = -1, fogRange = -1,
              palette = -1;
        GLint spotPos = -1, spotDir = -1, spotColor = -1, spotCone = -1;
        // skinned: 0 not, 1 each vertex blends four joints, 2 each follows one whole.
        bool Build(bool textured, int skinned, bool depth, int lighting, int spots, bool shadowed,
                   std::string& error);
    };
    // What one renderer contributes to an instanced draw.
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
    };
    struct Item {
        uint64_t key;  // mesh, lighting, texture: what an instanced draw must share
        float distance;
        uint64_t order;  // the renderer's creation order, for ties
        float height;    // of a floor: a plane lying flat, facing up
        bool floor;
        Instance instance;
    };
    struct Run {
        size_t first, count;  // within order_
    };
    // One model batch drawn by one renderer: models share a draw when they share a palette.
    struct ModelItem {
        const ModelBatch* batch;
        const Model* model;
        const std::vector<glm::mat4>* palette;
        float distance;
        bool mirrored;
        GLuint texture;  // the material's picture where it has one, else the model's; 0: none
        Instance instance;
    };
    // Past the lit programs; models that follow one joint a vertex are kDepthModel + 1.
    static constexpr int kDepthPrimitive = 20, kDepthModel = 21;
    const MeshBuffers& Mesh(int primitive);
    const MeshBuffers& ModelMesh(const ModelBatch& batch);
    GLuint ModelTexture(const Model& model, int image);
    void Bind(LitProgram& p, int code) {
        if (bound_ != code) p.program.Use();
        bound_ = code;
    }
    void DrawRun(size_t first, size_t count, bool depth);
    struct Frustum;
    void CollectModels(const Vector3& eye, const Frustum& frustum, const glm::mat4& lightViewProj,
                       float tanHalfFov);
    void DrawModels(bool depth);
    std::string assetsDir_;
    // Lit: untextured, textured, the same for models; then unlit and self-illuminated
    // primitives, untextured and textured; then lit and self-illuminated primitives again for
    // those wholly outside the shadow map, which skip its lookup; last, models untextured and
    // textured whose vertices each follow one joint.
    static constexpr int kMaxSpots = 4;  // the first spot lights switched on light the scene
    bool BuildLitSet(int spots, std::string& error);
    static constexpr int kLitPrograms = 14;
    LitProgram litSets_[kMaxSpots + 1][kLitPrograms];  // by the count of spot lights
    bool litBuilt_[kMaxSpots + 1] = {};
    LitProgram* lit_ = litSets_[0];  // the set this frame draws with
    LitProgram depth_[3];  // the shadow map's: primitives, models, models on one joint a vertex
    GLuint shadowTex_ = 0, shadowFbo_ = 0, modelInstances_ = 0;
    std::map<const ModelBatch*, MeshBuffers> modelMeshes_;
    std::map<std::pair<const Model*, int>, GLuint> modelTextures_;
    std::vector<ModelItem> models_, shadowModels_;  // the view's and the sun's
    std::vector<Instance> modelStaging_;
    gl::Program sky_;
    GLint skyTop_ = -1, skyHorizon_ = -1;
    std::map<int, MeshBuffers> meshes_;
    std::map<std::string, std::unique_ptr<gl::Texture>> textures_;
    std::vector<GLuint> textureIds_;  // by the texture slot a key holds; 0 is untextured
    std::map<GLuint, uint32_t> textureSlots_;
    std::vector<Item> opaque_, floors_, transparent_, order_;
    std::vector<Run> runs_;
    std::vector<float> nearest_;
    std::vector<size_t> runOrder_;
    std::vector<Instance> staging_;
    GLuint white_ = 0, skyVao_ = 0, instances_ = 0;
    int bound_ = -1;         // the lit program in use, -1 for none
    float lowestSolid_ = 0;  // the lowest point a solid in view reaches this frame
    Stats stats_;
};

}  // namespace bb
