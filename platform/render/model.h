#pragma once
// A model read from a glTF 2.0 binary file (.glb): its node tree, the meshes hung on it, their
// materials and pictures, skins and animation clips. It is data only, so the headless runner, the
// validator and the tests read models the same way the window does; the window turns the meshes
// into buffers and poses them each frame.
//
// Files are right-handed; the engine is left-handed with the same up and forward, so the loader
// mirrors x once, on the way in, and nothing downstream needs to know.
//
// Every vertex is bound to entries of one palette of matrices per model. A skinned vertex names
// its skin's joints (with the joint's inverse bind matrix); a vertex of a mesh that is not
// skinned names the node it hangs on. One palette means one draw per picture for the whole
// model, whether its parts bend (a monster's arms) or move rigidly (a car's wheels).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/math.h"

namespace bb {

struct ModelNode {
    std::string name;
    int parent = -1;  // parents come before their children
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
};

// A node's local placement while posed.
struct NodePose {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
};

struct ModelClip {
    enum class Path { Translation, Rotation, Scale };
    struct Channel {
        int node = 0;
        Path path = Path::Rotation;
        bool step = false;          // STEP interpolation; otherwise linear
        std::vector<float> times;   // seconds, rising
        std::vector<float> values;  // 3 or 4 floats a key
    };
    std::string name;
    float length = 0;  // the last key's time
    std::vector<Channel> channels;
};

// One draw's worth of triangles: every part of the model that shares a picture.
struct ModelBatch {
    static constexpr int kStride = 20;  // position 3, normal 3, uv 2, colour 4, joints 4, weights 4
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    int image = -1;         // into Model::images; -1 untextured
    bool oneJoint = false;  // every vertex follows one palette entry whole (a weight of 1)
    size_t vertexCount() const { return vertices.size() / kStride; }
};

struct ModelImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

class Model {
  public:
    // The palette is kept small enough for the uniform space every phone GPU has.
    static constexpr int kMaxPalette = 40;

    std::string file;
    std::vector<ModelNode> nodes;
    std::vector<ModelBatch> batches;
    // A coarser version of the same model on the same palette (glTF's MSFT_lod), drawn where the
    // model covers less than `farCoverage` of the screen's height, and into the sun's shadow map;
    // empty when the file has none.
    std::vector<ModelBatch> farBatches;
    float farCoverage = 0.1f;
    // What to draw where the model's height is `screenShare` of the screen's.
    const std::vector<ModelBatch>& BatchesAt(float screenShare) const {
        return !farBatches.empty() && screenShare < farCoverage ? farBatches : batches;
    }
    std::vector<ModelImage> images;
    std::vector<ModelClip> clips;
    // Palette entry i is world(paletteNodes[i]) * paletteOffsets[i].
    std::vector<int> paletteNodes;
    std::vector<glm::mat4> paletteOffsets;
    int jointCount = 0;                  // palette entries that are skin joints
    Vector3 boundsMin{0}, boundsMax{0};  // of the rest pose, in the model's space
    std::vector<glm::mat4> restPalette;

    // Reads a .glb file; null with `error` set when it cannot be used.
    static std::shared_ptr<const Model> Load(const std::string& file, std::string& error);
    // The same, kept for the rest of the run by file name (failures are not kept).
    static std::shared_ptr<const Model> Shared(const std::string& file, std::string& error);

    int FindClip(std::string_view name) const;  // -1 when absent
    int FindNode(std::string_view name) const;
    size_t vertexCount() const;

    std::vector<NodePose> RestPose() const;
    // Overwrites what the clip animates with its value at `time` (seconds; looped over the
    // clip's length when `loop`, held at the ends otherwise).
    void Sample(int clip, double time, bool loop, std::vector<NodePose>& pose) const;
    // pose = mix(pose, other, w), node by node.
    static void Blend(std::vector<NodePose>& pose, const std::vector<NodePose>& other, float w);
    void WorldMatrices(const std::vector<NodePose>& pose, std::vector<glm::mat4>& world) const;
    void Palette(const std::vector<glm::mat4>& world, std::vector<glm::mat4>& palette) const;
};

// A model field of a component: { "asset": "models/monster.glb" }. The file is read when the
// scene loads; a file that is missing or broken is a load error naming the field.
struct ModelRef {
    std::string path;
    std::shared_ptr<const Model> model;
    explicit operator bool() const { return model != nullptr; }
};

template <>
struct Codec<ModelRef> {
    static std::string Name() { return "model"; }
    static void Read(ModelRef& out, const Json& v, LoadContext& ctx, const std::string& path);
    static void Write(const ModelRef& m, DumpContext&, Json& out);
    static void Visit(ModelRef&, const RefVisitor&, const std::string&) {}
};

}  // namespace bb
