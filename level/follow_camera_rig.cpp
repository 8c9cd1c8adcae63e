#include "level/follow_camera_rig.h"

#include <cmath>

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

namespace {
float HeadingOf(const Transform& t) {
    const Vector3 f = t.forward();
    if (std::abs(f.x) < 1e-5f && std::abs(f.z) < 1e-5f) return 0;
    return glm::degrees(std::atan2(f.x, f.z));
}

// The short way round from a to b.
float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

Vector3 FollowCameraRig::Wanted() const {
    const Vector3 back = math::Euler(0, yaw, 0) * Vector3{0, height, -distance};
    return target->position() + back;
}

void FollowCameraRig::Start() {
    if (!target) return;
    yaw = HeadingOf(*target);
    transform().SetPosition(Wanted());
    transform().LookAt(target->position() + Vector3{0, lookHeight, 0});
}

void FollowCameraRig::LateUpdate() {
    if (!target) return;
    const float dt = static_cast<float>(Time::deltaTime);
    if (!(dt > 0)) return;
    yaw += DeltaAngle(yaw, HeadingOf(*target)) * (1 - std::exp(-turnSharpness * dt));
    const Vector3 now = transform().position();
    const float k = 1 - std::exp(-followSharpness * dt);
    transform().SetPosition(now + (Wanted() - now) * k);
    transform().LookAt(target->position() + Vector3{0, lookHeight, 0});
}

BB_REGISTER(FollowCameraRig, "FollowCameraRig") {
    type.Field("target", &FollowCameraRig::target);
    type.Field("distance", &FollowCameraRig::distance);
    type.Field("height", &FollowCameraRig::height);
    type.Field("lookHeight", &FollowCameraRig::lookHeight);
    type.Field("followSharpness", &FollowCameraRig::followSharpness);
    type.Field("turnSharpness", &FollowCameraRig::turnSharpness);
    type.State("yaw", &FollowCameraRig::yaw);
}

}  // namespace brumbolt
