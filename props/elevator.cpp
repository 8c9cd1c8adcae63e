/*
 * Moves its object in a straight line to uppos, whose place is fixed in Start.
 */
#include "props/elevator.h"

#include <glm/glm.hpp>

#include "platform/core/registry.h"
#include "platform/core/time.h"

using namespace bb;

namespace brumbolt {

void elevator::Start() {
    uppos->SetPosition(glm::vec3(-12, -12.28f, 8));
}

void elevator::Update() {
    const glm::vec3 from = transform().position();
    const glm::vec3 to = uppos->position();
    const glm::vec3 gap = to - from;
    const float step = 2.0f * static_cast<float>(Time::deltaTime);
    const float left = glm::length(gap);
    // The last step lands exactly on the stop instead of passing it: at a deltaTime of 0.02 a step
    // is 0.04, so a gap of 0.03 is closed at once.
    transform().SetPosition(left <= step || left == 0 ? to : from + gap / left * step);
}

BB_REGISTER(elevator, "elevator") {
    type.Field("uppos", &elevator::uppos);
    type.Field("downpos", &elevator::downpos);
}

}  // namespace brumbolt
