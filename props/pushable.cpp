/*
 * On each physics step within reach, overwrites the body's horizontal velocity and passes its
 * vertical part through; out of reach it writes nothing.
 */
#include "props/pushable.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void pushable::Start() {
    if (!rb) rb = GetComponent<Rigidbody>();
}

void pushable::FixedUpdate() {
    Vector3 away = transform().position() - player->transform().position();
    away.y = 0;
    const float d = glm::length(away);
    // The lower bound keeps the division below from blowing up when both centres line up
    // vertically.
    if (d > reach || d < 1e-4f) return;
    const Vector3 v = away / d * speed;
    rb->velocity = {v.x, rb->velocity.y, v.z};
    rb->WakeUp();
}

BB_REGISTER(pushable, "pushable") {
    type.Field("player", &pushable::player);
    type.Field("reach", &pushable::reach);
    type.Field("speed", &pushable::speed);
    type.Field("rb", &pushable::rb);
}

}  // namespace brumbolt
