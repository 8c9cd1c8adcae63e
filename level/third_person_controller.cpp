/*
 * Each frame turns stick or key input into a direction on the ground, then moves, turns and
 * animates the monster from that one vector. DirectionFor holds the camera logic and changes
 * nothing, so it can be asked at any time.
 */
#include "level/third_person_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"

using namespace bb;

namespace brumbolt {

namespace {
// Gives length 1 or exactly 0, never between, which is why callers can test against 0.5.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    const float len = glm::length(v);
    return len > 1e-4f ? v / len : Vector3{0, 0, 0};
}
}  // namespace

Vector3 ThirdPersonController::DirectionFor(Vector2 input) const {
    const Transform* view = cameraTransform.get();
    if (!view)
        if (Camera* cam = Camera::current().get()) view = &cam->transform();
    // No camera at all: the monster's own axes stand in for it.
    if (!view) view = &transform();
    Vector3 forward = Flat(view->forward());
    Vector3 right = Flat(view->right());
    // A camera looking straight down has no forward along the ground; its up points there.
    if (glm::length(forward) < 0.5f) forward = Flat(view->up());
    // Turns forward a quarter: (0, 0, 1) gives (1, 0, 0).
    if (glm::length(right) < 0.5f) right = Vector3{forward.z, 0, -forward.x};
    Vector3 dir = right * input.x + forward * input.y;
    const float len = glm::length(dir);
    // Two keys at once, (1, 1), would otherwise walk 1.41 times too fast; a half push keeps its
    // 0.5.
    if (len > 1) dir /= len;
    return dir;
}

void ThirdPersonController::Update() {
    const Vector2 input = joystick ? joystick->input() : Joystick::KeyVector();
    const Vector3 dir = DirectionFor(input);
    const Vector3 velocity = dir * moveSpeed;
    // SimpleMove takes a velocity, Translate a distance, so only the latter is multiplied by the
    // frame time.
    if (auto cc = GetComponent<CharacterController>())
        cc->SimpleMove(velocity);
    else
        transform().Translate(velocity * static_cast<float>(Time::deltaTime), Space::World);

    // With no direction there is nothing to normalize, and the monster keeps its facing.
    if (glm::length(dir) > 1e-3f) {
        const Quaternion want = math::LookRotation(glm::normalize(dir));
        const Quaternion now = transform().rotation();
        // q and -q are the same rotation, hence abs; the clamp keeps rounding from pushing acos
        // out of its domain.
        const float cosHalf = std::clamp(std::abs(glm::dot(now, want)), 0.0f, 1.0f);
        const float angle = glm::degrees(2 * std::acos(cosHalf));
        const float step = turnSpeed * static_cast<float>(Time::deltaTime);
        // At 720 degrees a second and 60 frames, a step is 12 degrees: 90 to go gives t = 0.13. An
        // angle of 0 takes the 1 and is not divided by.
        const float t = angle > step ? step / angle : 1.0f;
        transform().SetRotation(glm::slerp(now, want, t));
    }

    speed = glm::length(velocity);
    if (!animator) animator = GetComponent<Animator>();
    if (Animator* a = animator.get())
        if (a->HasParameter(speedParameter)) a->SetFloat(speedParameter, speed);
}

BB_REGISTER(ThirdPersonController, "ThirdPersonController") {
    type.Field("joystick", &ThirdPersonController::joystick);
    type.Field("cameraTransform", &ThirdPersonController::cameraTransform);
    type.Field("animator", &ThirdPersonController::animator);
    type.Field("moveSpeed", &ThirdPersonController::moveSpeed);
    type.Field("turnSpeed", &ThirdPersonController::turnSpeed);
    type.Field("speedParameter", &ThirdPersonController::speedParameter);
    type.State("speed", &ThirdPersonController::speed);
}

}  // namespace brumbolt
