/*
 * Places the camera each late update from the car's transform and one row of a small view table. A
 * change of vehicle clears snapped_, so the next LateUpdate jumps straight to the spot through
 * Snap; after that, position and rotation are eased by one shared factor. With no vehicle set, the
 * camera's transform is left alone.
 */
#include "platform/packages/vehicle_camera.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace bb {
namespace {
// A negative `back` moves the camera forward: -0.5 puts it half a unit ahead of the car's
// position.
struct View {
    float back, up, ahead;
};
// Each view looks well down the road ahead of the car, not at its roof.
constexpr View kViews[] = {{7, 3.2f, 9}, {11, 4.5f, 10}, {-0.5f, 1.4f, 12}};
}  // namespace

void VehicleCamera::SetPlayerVehicle(GameObject* vehicle) {
    Ref<Transform> next = vehicle ? Ref<Transform>(&vehicle->transform()) : Ref<Transform>{};
    // Setting the same vehicle again keeps the easing going; a different one asks for a fresh
    // jump.
    if (next.get() != playerVehicle.get()) snapped_ = false;
    playerVehicle = next;
}

void VehicleCamera::ChangeCamera() {
    ++cameraSwitchView;
    // With viewCount 3, view 2 steps to 3 and wraps to 0.
    if (cameraSwitchView >= viewCount || cameraSwitchView < 0) cameraSwitchView = 0;
}

Vector3 VehicleCamera::ViewPosition() const {
    const View& v = kViews[cameraSwitchView % 3];
    const Transform& car = *playerVehicle;
    Vector3 flat = car.forward();
    // Dropping the height keeps the camera level when the nose pitches. A car pointing straight up
    // leaves a zero vector, which cannot be normalized, so a fixed heading steps in.
    flat.y = 0;
    if (glm::length(flat) < 1e-4f) flat = math::kForward;
    flat = glm::normalize(flat);
    return car.position() - flat * v.back + math::kUp * v.up;
}

Vector3 VehicleCamera::ViewTarget() const {
    const View& v = kViews[cameraSwitchView % 3];
    const Transform& car = *playerVehicle;
    return car.position() + car.forward() * v.ahead + math::kUp * 1.0f;
}

void VehicleCamera::Snap() {
    if (!playerVehicle) return;
    transform().SetPosition(ViewPosition());
    transform().SetRotation(math::LookRotation(ViewTarget() - ViewPosition()));
    snapped_ = true;
}

void VehicleCamera::LateUpdate() {
    if (!playerVehicle) return;
    if (!snapped_) {
        Snap();
        return;
    }
    // The share covered depends on elapsed time, not on the frame count: smoothness 5 over 0.02 s
    // gives 1 - e^-0.1, about 0.095.
    const float t = 1 - std::exp(-smoothness * static_cast<float>(Time::deltaTime));
    const Vector3 at = glm::mix(transform().position(), ViewPosition(), t);
    transform().SetPosition(at);
    const Vector3 look = ViewTarget() - at;
    if (glm::length(look) > 1e-4f)
        transform().SetRotation(glm::slerp(transform().rotation(), math::LookRotation(look), t));
}

BB_REGISTER(VehicleCamera, "VehicleCamera") {
    type.State("playerVehicle", &VehicleCamera::playerVehicle);
    type.Field("viewCount", &VehicleCamera::viewCount);
    type.Field("smoothness", &VehicleCamera::smoothness);
    type.State("cameraSwitchView", &VehicleCamera::cameraSwitchView);
    type.Op("SetPlayerVehicle", &VehicleCamera::SetPlayerVehicle);
    type.Op("ChangeCamera", &VehicleCamera::ChangeCamera);
}

}  // namespace bb
