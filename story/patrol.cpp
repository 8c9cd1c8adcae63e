/*
 * Picks one index in Start and moves towards that spot every frame, comparing x and y only and
 * writing z as 0.
 */
#include "story/patrol.h"

#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

using namespace bb;

namespace brumbolt {

void patrol::Start() {
    randomspot = Random::Range(0, static_cast<int>(movespots.size()));
}

void patrol::Update() {
    // With no spots there is nowhere to drift to; the mover stays put.
    if (randomspot < 0 || randomspot >= static_cast<int>(movespots.size())) return;
    const Vector3 here = transform().position();
    const Vector3 spot = movespots[randomspot]->position();
    const Vector2 from{here.x, here.y};
    const Vector2 to{spot.x, spot.y};
    const Vector2 d = to - from;
    const float len = glm::length(d);
    const float step = speed * static_cast<float>(Time::deltaTime);
    // Landing on the spot when it is within one step prevents overshoot: at speed 2 and 0.02 s the
    // step is 0.04, so a gap of 0.03 closes exactly. The tiny-length test avoids dividing by zero.
    const Vector2 next = len <= step || len < 1e-6f ? to : from + d / len * step;
    transform().SetPosition({next.x, next.y, 0});
}

BB_REGISTER(patrol, "patrol") {
    type.Field("speed", &patrol::speed);
    type.Field("movespots", &patrol::movespots);
    type.State("randomspot", &patrol::randomspot);
}

}  // namespace brumbolt
