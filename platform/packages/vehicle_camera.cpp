/*
 * Makes a camera follow a car, easing towards an offset set by the chosen view and looking at a
 * point ahead of the car. Every new position goes through Clear, which shortens the way from a
 * pivot above the car when something blocks it. The snapped_ flag picks between jumping and
 * easing: a change of car clears it, and the next LateUpdate then places the camera at once.
 */
#include "platform/packages/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace bb {
namespace {
struct View {
    // A negative back puts the camera in front of the car's origin, as the third view does by half
    // a unit.
    float back, up, ahead;
};
// Each view looks well down the road ahead of the car, not at its roof.
constexpr View kViews[] = {{7, 3.2f, 9}, {11, 4.5f, 10}, {-0.5f, 1.4f, 12}};
}  // namespace

void VehicleCamera::SetPlayerVehicle(GameObject* vehicle) {
    Ref<Transform> next = vehicle ? Ref<Transform>(&vehicle->transform()) : Ref<Transform>{};
    // Setting the same car again leaves the easing undisturbed.
    if (next.get() != playerVehicle.get()) snapped_ = false;
    playerVehicle = next;
}

void VehicleCamera::ChangeCamera() {
    ++cameraSwitchView;
    // With a viewCount of 3 the views run 0, 1, 2, 0; a count of zero or less stays on 0.
    if (cameraSwitchView >= viewCount || cameraSwitchView < 0) cameraSwitchView = 0;
}

// Needs a car; Snap and LateUpdate check for one first. Only the level part of the heading counts,
// so a pitching car does not swing the camera up or down. In view 0, a car at the origin facing +z
// gives (0, 3.2, -7).
Vector3 VehicleCamera::ViewPosition() const {
    const View& v = kViews[cameraSwitchView % 3];
    const Transform& car = *playerVehicle;
    Vector3 flat = car.forward();
    flat.y = 0;
    // A car standing on its nose or tail has no level heading, and a zero vector cannot be
    // normalised.
    if (glm::length(flat) < 1e-4f) flat = math::kForward;
    flat = glm::normalize(flat);
    return car.position() - flat * v.back + math::kUp * v.up;
}

Vector3 VehicleCamera::ViewTarget() const {
    const View& v = kViews[cameraSwitchView % 3];
    const Transform& car = *playerVehicle;
    return car.position() + car.forward() * v.ahead + math::kUp * 1.0f;
}

Vector3 VehicleCamera::Clear(const Vector3& wanted) const {
    const Vector3 pivot = playerVehicle->position() + math::kUp * pivotHeight;
    const Vector3 way = wanted - pivot;
    const float length = glm::length(way);
    if (!(length > 1e-4f)) return wanted;
    const Vector3 dir = way / length;
    RaycastHit hit;
    if (!Physics::SphereCast(pivot, collisionRadius, dir, length, hit, playerVehicle.get()))
        return wanted;
    // Stops 0.05 short of the hit, so a hit at 3 gives 2.95; the floor of zero keeps a very near
    // hit from putting the camera behind the pivot.
    return pivot + dir * std::max(0.0f, hit.distance - 0.05f);
}

void VehicleCamera::Snap() {
    if (!playerVehicle) return;
    const Vector3 at = Clear(ViewPosition());
    transform().SetPosition(at);
    const Vector3 look = ViewTarget() - at;
    if (glm::length(look) > 1e-4f) transform().SetRotation(math::LookRotation(look));
    snapped_ = true;
}

void VehicleCamera::LateUpdate() {
    if (!playerVehicle) return;
    if (!snapped_) {
        Snap();
        return;
    }
    // The exponential makes easing independent of frame rate: two half-length frames close the
    // same share of the gap as one full frame. At smoothness 5, a 0.1 s step closes about 39
    // percent.
    const float t = 1 - std::exp(-smoothness * static_cast<float>(Time::deltaTime));
    // The eased spot is swept for too: easing out from behind a wall must not pass into it.
    const Vector3 at = Clear(glm::mix(transform().position(), ViewPosition(), t));
    transform().SetPosition(at);
    // Aims from the swept position, not the wanted one, so the view stays on target when a wall
    // pulls the camera in.
    const Vector3 look = ViewTarget() - at;
    if (glm::length(look) > 1e-4f)
        transform().SetRotation(glm::slerp(transform().rotation(), math::LookRotation(look), t));
}

BB_REGISTER(VehicleCamera, "VehicleCamera") {
    type.State("playerVehicle", &VehicleCamera::playerVehicle);
    type.Field("viewCount", &VehicleCamera::viewCount);
    type.Field("smoothness", &VehicleCamera::smoothness);
    type.Field("pivotHeight", &VehicleCamera::pivotHeight);
    type.Field("collisionRadius", &VehicleCamera::collisionRadius);
    type.State("cameraSwitchView", &VehicleCamera::cameraSwitchView);
    type.Op("SetPlayerVehicle", &VehicleCamera::SetPlayerVehicle);
    type.Op("ChangeCamera", &VehicleCamera::ChangeCamera);
}

}  // namespace bb
