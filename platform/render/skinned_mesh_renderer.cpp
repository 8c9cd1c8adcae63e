/*
 * Keeps a list of the enabled renderers and works out, in LateUpdate, the matrices each one's mesh
 * is drawn with. The pose starts as the model's rest pose, takes the animator's layers on top and
 * then the turned wheels, and ends up in palette_, which palette() hands out. A renderer that has
 * neither clips to play nor wheels leaves LateUpdate early and goes on sharing the model's rest
 * palette.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/scene/scene_file.h"

namespace bb {
namespace {
std::vector<SkinnedMeshRenderer*> g_live;
uint64_t g_made = 0;
constexpr float kMaxSteer = 30;  // degrees
}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer() : creationOrder_(++g_made) {}

SkinnedMeshRenderer::~SkinnedMeshRenderer() {
    OnDisable();
}

// live_ is this renderer's index in g_live, or -1 while it is not listed, so a second call does
// nothing. Clearing placed_ keeps a move made while disabled from being counted as distance
// rolled.
void SkinnedMeshRenderer::OnEnable() {
    if (live_ >= 0) return;
    live_ = static_cast<int>(g_live.size());
    g_live.push_back(this);
    placed_ = false;
}

// Removes in constant time by moving the last entry into the gap, so g_live does not keep its
// order. live_ is reset last because the last entry may be this renderer itself. The destructor
// comes here too, and a renderer already out of the list returns at once.
void SkinnedMeshRenderer::OnDisable() {
    if (live_ < 0) return;
    SkinnedMeshRenderer* last = g_live.back();
    g_live[static_cast<size_t>(live_)] = last;
    last->live_ = live_;
    g_live.pop_back();
    live_ = -1;
}

const std::vector<SkinnedMeshRenderer*>& SkinnedMeshRenderer::Live() {
    return g_live;
}

const std::vector<glm::mat4>& SkinnedMeshRenderer::palette() const {
    static const std::vector<glm::mat4> none;
    if (posed_) return palette_;
    return model ? model.model->restPalette : none;
}

void SkinnedMeshRenderer::LateUpdate() {
    if (!model) return;
    const Model& m = *model.model;
    if (!looked_) {
        looked_ = true;
        animator_ = gameObject().GetComponentInParent<Animator>();
        for (size_t i = 0; i < m.nodes.size(); ++i) {
            const std::string& n = m.nodes[i].name;
            if (n.rfind("wheel.", 0) != 0) continue;
            // A steering node i is stored as -1 - i, so that node 0 can be told apart too: node 0
            // becomes -1 and node 3 becomes -4.
            wheels_.push_back(n.rfind("wheel.F", 0) == 0 ? -1 - static_cast<int>(i)
                                                         : static_cast<int>(i));
        }
    }
    const bool animated = animator_ && !m.clips.empty();
    if (!animated && wheels_.empty()) return;
    pose_ = m.RestPose();
    if (animated) {
        const Animator& a = *animator_;
        for (int layer = 0;; ++layer) {
            Animator::Playing p;
            if (!a.GetPlaying(layer, p)) break;
            const int clip = m.FindClip(p.state->clip);
            if (clip < 0) continue;
            // Sampling starts from the pose so far, so joints this clip does not move keep what
            // the lower layers gave them.
            layerPose_ = pose_;
            m.Sample(clip, p.time, p.state->loop, layerPose_);
            float w = 1;
            if (p.from) {
                const int from = m.FindClip(p.from->clip);
                if (from >= 0) {
                    std::vector<NodePose> fromPose = pose_;
                    m.Sample(from, p.fromTime, p.from->loop, fromPose);
                    Model::Blend(fromPose, layerPose_, p.weight);
                    layerPose_.swap(fromPose);
                } else {
                    // The state faded from has no clip in this model, so the new clip fades in
                    // over the lower layers instead.
                    w = p.weight;
                }
            }
            Model::Blend(pose_, layerPose_, w);
        }
    }
    if (!wheels_.empty()) {
        const Transform& t = transform();
        const Vector3 at = t.position();
        const Vector3 fwd = t.forward();
        const float yaw = std::atan2(fwd.x, fwd.z);
        // The last position and yaw are updated even when no time passes, so a move made during a
        // pause does not spin the wheels afterwards.
        if (placed_ && Time::deltaTime > 0) {
            const float moved = glm::dot(at - lastPosition_, fwd);
            // Distance over radius is an angle in radians: 0.42 m on a 0.42 m wheel turns it about
            // 57.3 degrees. The lower bound on the radius prevents a division by zero.
            roll_ = std::fmod(roll_ + glm::degrees(moved / std::max(wheelRadius, 0.05f)), 360.0f);
            float turn = yaw - lastYaw_;
            // Takes the short way round: from 179 to -179 degrees the difference is -358, which
            // becomes 2.
            if (turn > glm::pi<float>()) turn -= glm::two_pi<float>();
            if (turn < -glm::pi<float>()) turn += glm::two_pi<float>();
            // Steering follows how sharply the path bends, not how fast it is driven.
            const float bend =
                std::fabs(moved) > 1e-4f ? glm::degrees(turn) / std::fabs(moved) * 3 : 0;
            const float want = std::clamp(bend * (moved < 0 ? -1.0f : 1.0f), -kMaxSteer, kMaxSteer);
            steer_ += (want - steer_) * std::min(1.0f, static_cast<float>(Time::deltaTime) * 8);
        }
        lastPosition_ = at;
        lastYaw_ = yaw;
        placed_ = true;
        for (int w : wheels_) {
            const bool front = w < 0;
            const size_t n = static_cast<size_t>(front ? -1 - w : w);
            // Built from the rest rotation, so a clip's rotation of a wheel node is replaced. The
            // rightmost factor applies first: the wheel rolls about its axle, then steers.
            pose_[n].rotation = m.nodes[n].rotation * math::Euler(0, front ? steer_ : 0, 0) *
                                math::Euler(roll_, 0, 0);
        }
    }
    m.WorldMatrices(pose_, world_);
    m.Palette(world_, palette_);
    posed_ = true;
}

std::vector<std::string> SkinnedMeshRenderer::MissingClips(const Model& model,
                                                           const Animator& animator) {
    std::vector<std::string> missing;
    if (!animator.controller) return missing;
    for (auto& layer : animator.controller.data->layers)
        for (auto& s : layer.states)
            if (!s.clip.empty() && model.FindClip(s.clip) < 0 &&
                std::find(missing.begin(), missing.end(), s.clip) == missing.end())
                missing.push_back(s.clip);
    return missing;
}

namespace {
// The validator's look at clip names: a state naming a clip the model lacks would stand still.
const bool g_clipCheck = [] {
    AddObjectCheck([](const GameObject& o) {
        std::vector<std::string> problems;
        for (auto& r : o.GetComponents<SkinnedMeshRenderer>()) {
            if (!r->model) continue;
            auto a = o.GetComponentInParent<Animator>();
            if (!a) continue;
            for (auto& clip : SkinnedMeshRenderer::MissingClips(*r->model.model, *a))
                problems.push_back("the animator's states play the clip \"" + clip +
                                   "\", which the model " + r->model.path + " does not have");
        }
        return problems;
    });
    return true;
}();
}  // namespace

BB_REGISTER(SkinnedMeshRenderer, "SkinnedMeshRenderer") {
    type.Base<Renderer>();
    type.Field("model", &SkinnedMeshRenderer::model);
    type.Field("wheelRadius", &SkinnedMeshRenderer::wheelRadius);
}

}  // namespace bb
