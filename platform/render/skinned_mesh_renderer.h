#pragma once
// A model from a glTF file, drawn with a material's look over its own colours. Its pose comes
// from the Animator on the same object or the nearest parent that has one: each layer whose
// current state names a clip poses the joints that clip moves, later layers over earlier ones,
// with the state faded from blended in while a cross-fade runs. A model without clips, or
// without an animator, stands in its rest pose, and its renderers share one palette, so a
// street of the same tree or house goes out in one instanced draw.
//
// Nodes named "wheel.*" turn with the distance the object rolls, and those named "wheel.F*"
// also steer with how fast it turns, so every car model drives without clips.
#include <memory>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace bb {

class SkinnedMeshRenderer : public Renderer {
  public:
    ModelRef model;
    float wheelRadius = 0.42f;  // metres; the distance rolled turns the wheels this much

    SkinnedMeshRenderer();
    ~SkinnedMeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The palette to draw with this frame: the model's shared rest palette when nothing moves it.
    const std::vector<glm::mat4>& palette() const;
    // The clip names the animator's states use that the model lacks, for the validator.
    static std::vector<std::string> MissingClips(const Model& model, const Animator& animator);

    static const std::vector<SkinnedMeshRenderer*>& Live();
    uint64_t creationOrder() const { return creationOrder_; }

  private:
    bool Animated() const;
    void Pose();
    int live_ = -1;
    uint64_t creationOrder_;
    std::vector<NodePose> pose_, layerPose_;
    std::vector<glm::mat4> world_, palette_;
    std::vector<int> wheels_;  // nodes that roll; negative: also steer (-1 - node)
    bool posed_ = false;
    Vector3 lastPosition_{0};
    float lastYaw_ = 0, roll_ = 0, steer_ = 0;
    bool placed_ = false;
    Ref<Animator> animator_;
    bool looked_ = false;  // for the animator
};

}  // namespace bb
