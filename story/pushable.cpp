/*
 * Each frame takes the ground-plane offset from the pusher and, when it is shorter than `reach`,
 * rescales it to that length, then clamps the result to the optional area. Settling disables the
 * component, which ends these updates.
 */
#include "story/pushable.h"

#include <algorithm>

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void Pushable::Update() {
    Transform& me = transform();
    const Vector3 here = me.position();
    const Vector3 from = pusher->position();
    Vector2 away{here.x - from.x, here.z - from.z};
    const float d = glm::length(away);
    if (d >= reach) return;
    // Right on top of each other there is no way to tell which way to go: ahead of the pusher.
    if (d < 1e-4f) {
        const Vector3 f = pusher->forward();
        away = Vector2{f.x, f.z};
        // A pusher facing straight up or down gives no ground direction either, so +z stands in
        // and normalize never gets a zero vector.
        if (glm::length(away) < 1e-4f) away = Vector2{0, 1};
    }
    away = glm::normalize(away) * reach;
    Vector3 next{from.x + away.x, here.y, from.z + away.y};
    if (area) {
        const Vector3 mid = area->position();
        const Vector3 half = area->lossyScale() * 0.5f;
        next.x = std::clamp(next.x, mid.x - half.x, mid.x + half.x);
        next.z = std::clamp(next.z, mid.z - half.z, mid.z + half.z);
    }
    me.SetPosition(next);
}

void Pushable::Settle() {
    SetEnabled(false);
}

BB_REGISTER(Pushable, "Pushable") {
    type.Field("pusher", &Pushable::pusher);
    type.Field("reach", &Pushable::reach);
    type.Field("area", &Pushable::area, [](const Pushable&) { return false; });
    type.Op("Settle", &Pushable::Settle);
}

}  // namespace brumbolt
