/*
 * Moves its own object a little each frame, in the manner cutSceneType selects. Start settles the
 * target or wakes the Animator before Update first needs them. Update keeps no path or progress of
 * its own: it measures from the current position every time, so anything else that moves the
 * object simply changes where the next step begins. The modes that need a target do nothing while
 * there is none.
 */
#include "level/level_start_cutscene.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

// Turns the unit arrow of a towards that of b by t of the angle between them, then applies the
// blended length. Halfway from (2, 0, 0) to (0, 4, 0) is 45 degrees round at length 3, about
// (2.12, 2.12, 0).
Vector3 LevelStartCutscene::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(a), lb = glm::length(b);
    // An arrow of no length has no direction to turn and would divide by zero, so the straight
    // line is used.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vector3 da = a / la, db = b / lb;
    // Rounding can push the dot product just past 1, where acos gives no number.
    const float cosAngle = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    const float length = la + (lb - la) * t;
    if (angle < 1e-5f) return glm::normalize(da + (db - da) * t) * length;
    // Opposite arrows span no plane of their own; any axis square to them will do.
    Vector3 axis = glm::cross(da, db);
    if (glm::length(axis) < 1e-6f) {
        axis = glm::cross(da, std::fabs(da.y) < 0.9f ? math::kUp : math::kRight);
    }
    axis = glm::normalize(axis);
    const Quaternion turn = glm::angleAxis(angle * t, axis);
    return (turn * da) * length;
}

void LevelStartCutscene::Start() {
    // The authored Target stays when no tagged player is found.
    if (UsePlayerTarget)
        if (auto player = GameObject::FindWithTag("Player"))
            Target = Ref<Transform>(&player->transform());
    if (cutSceneType == CutSceneType::Animated)
        if (auto flight = GetComponent<Animator>()) flight->SetEnabled(true);
}

void LevelStartCutscene::Update() {
    // The share of the remaining way covered this frame: at Speed 1 and 60 frames a second about
    // 0.0017, so an approach slows as it nears. The clamp keeps a long frame from overshooting.
    const float s = std::clamp(Speed * 0.1f * static_cast<float>(Time::deltaTime), 0.0f, 1.0f);
    Transform& self = transform();
    const Vector3 p = self.position();
    switch (cutSceneType) {
        case CutSceneType::lerpFwd:
            if (!Target) return;
            if (glm::distance(p, Target->position()) > StopDistance)
                self.SetPosition(p + (Target->position() - p) * s);
            break;
        case CutSceneType::lerpBwd:
            // The child moves with the camera, so this drifts on at a steady speed, without end.
            if (self.childCount() == 0) return;
            self.SetPosition(p + (self.GetChild(0).position() - p) * s);
            break;
        case CutSceneType::slerp:
            if (!Target) return;
            if (glm::distance(p, Target->position()) > StopDistance)
                self.SetPosition(Slerp(p, Target->position(), s));
            break;
        case CutSceneType::rotateAround:
            if (!Target) return;
            self.RotateAround(Target->position(), math::kUp,
                              Speed * 10.0f * static_cast<float>(Time::deltaTime));
            break;
        case CutSceneType::none:
        case CutSceneType::Animated:
            break;
    }
}

BB_ENUM(CutSceneType, "CutSceneType",
        {{"none", 0},
         {"lerpFwd", 1},
         {"lerpBwd", 2},
         {"slerp", 3},
         {"rotateAround", 4},
         {"Animated", 5}});

BB_REGISTER(LevelStartCutscene, "LevelStartCutscene") {
    type.Field("cutSceneType", &LevelStartCutscene::cutSceneType);
    type.Field("Target", &LevelStartCutscene::Target);
    type.Field("Speed", &LevelStartCutscene::Speed);
    type.Field("StopDistance", &LevelStartCutscene::StopDistance);
    type.Field("UsePlayerTarget", &LevelStartCutscene::UsePlayerTarget);
    type.Field("UseLookAt", &LevelStartCutscene::UseLookAt);
    type.Field("IsSkipAble", &LevelStartCutscene::IsSkipAble);
    type.Field("offset", &LevelStartCutscene::offset);
}

}  // namespace brumbolt
