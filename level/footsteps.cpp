#include "level/footsteps.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void Footsteps::OnEnable() {
    last_ = transform().position();
    walked_ = 0;
}

void Footsteps::Update() {
    const Vector3 at = transform().position();
    Vector3 moved = at - last_;
    last_ = at;
    moved.y = 0;
    const float d = glm::length(moved);
    // A jump to a new place (a get-out, a script's move) is no walk.
    if (d > 3) return;
    walked_ += d;
    if (walked_ < stride) return;
    walked_ = 0;
    if (source && source->isActiveAndEnabled()) source->PlayOneShot(step);
}

BB_REGISTER(Footsteps, "Footsteps") {
    type.Field("source", &Footsteps::source);
    type.Field("step", &Footsteps::step);
    type.Field("stride", &Footsteps::stride);
}

}  // namespace brumbolt
