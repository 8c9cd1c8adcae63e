/*
 * Update plays a state only when the source layer's state name differs from followed_, so a pose
 * from PlayPose holds until the source enters a state of another name.
 */
#include "combat/pose_mirror.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void PoseMirror::PlayPose(const std::string& state) {
    GetComponent<Animator>()->Play(state, -1, 0);
}

void PoseMirror::Update() {
    const int li = source->GetLayerIndex(layer);
    if (li < 0) return;
    const std::string now = source->GetCurrentStateName(li);
    if (now == followed_) return;
    followed_ = now;
    Animator& own = *GetComponent<Animator>();
    if (!own.controller || own.controller.data->layers.empty()) return;
    // A negative index means this controller lacks the state, and rest is played instead.
    const bool has = own.controller.data->layers[0].FindState(now) >= 0;
    own.Play(has ? now : rest, 0, 0);
}

BB_REGISTER(PoseMirror, "PoseMirror") {
    type.Field("source", &PoseMirror::source);
    type.Field("layer", &PoseMirror::layer);
    type.Field("rest", &PoseMirror::rest);
    type.Op("PlayPose", &PoseMirror::PlayPose);
}

}  // namespace brumbolt
