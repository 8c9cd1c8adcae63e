/*
 * Keeps a camera behind its target by easing a heading and a position separately each frame. Start
 * snaps both into place; after that LateUpdate turns yaw first, because Wanted and LookPoint both
 * build their offsets from it, then eases the position, passes it through Clear and aims. Shake
 * only arms a countdown, and LateUpdate adds the jolt last, on top of the finished pose.
 */
#include "level/follow_camera_rig.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/physics/physics.h"

using namespace bb;

namespace brumbolt {

namespace {
// Degrees from +z towards +x, so facing +x gives 90. A target facing straight up or down has no
// heading and counts as 0.
float HeadingOf(const Transform& t) {
    const Vector3 f = t.forward();
    if (std::abs(f.x) < 1e-5f && std::abs(f.z) < 1e-5f) return 0;
    return glm::degrees(std::atan2(f.x, f.z));
}

// The short way round from a to b.
float DeltaAngle(float a, float b) {
    // fmod keeps the sign, so d lies within 360 either way and one correction is enough: from 350
    // to 10 gives -340, then 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

Vector3 FollowCameraRig::Wanted() const {
    const Vector3 back = math::Euler(0, yaw, 0) * Vector3{shoulder, height, -distance};
    return target->position() + back;
}

Vector3 FollowCameraRig::LookPoint() const {
    const Vector3 ahead = math::Euler(0, yaw, 0) * Vector3{shoulder, 0, lookAhead};
    return target->position() + Vector3{0, lookHeight, 0} + ahead;
}

Vector3 FollowCameraRig::Clear(const Vector3& wanted) const {
    const Vector3 pivot = target->position() + Vector3{0, pivotHeight, 0};
    const Vector3 way = wanted - pivot;
    const float length = glm::length(way);
    // Too short a way cannot be normalised; the negated test also catches NaN.
    if (!(length > 1e-4f)) return wanted;
    const Vector3 dir = way / length;
    RaycastHit hit;
    if (!Physics::SphereCast(pivot, collisionRadius, dir, length, hit, target.get())) return wanted;
    // Stops 0.05 short of the hit, but never behind the pivot when the hit is nearer than that.
    return pivot + dir * std::max(0.0f, hit.distance - 0.05f);
}

void FollowCameraRig::Start() {
    if (!target) return;
    yaw = HeadingOf(*target);
    transform().SetPosition(Clear(Wanted()));
    transform().LookAt(LookPoint());
}

void FollowCameraRig::Shake(float strength, float seconds) {
    // Zero seconds would later divide by zero in the fade. An accepted call replaces a shake still
    // running, even a stronger one.
    if (!(strength > 0) || !(seconds > 0)) return;
    shakeStrength_ = strength;
    shakeSeconds_ = shakeLeft_ = seconds;
}

void FollowCameraRig::LateUpdate() {
    if (!target) return;
    const float dt = static_cast<float>(Time::deltaTime);
    if (!(dt > 0)) return;
    // The rig eases on from where it would be without the shake, so a shake leaves no drift.
    if (shaken_) transform().SetPosition(rest_);
    shaken_ = false;
    // The exponential makes the easing independent of frame rate. yaw is never wrapped; DeltaAngle
    // copes with whole turns.
    yaw += DeltaAngle(yaw, HeadingOf(*target)) * (1 - std::exp(-turnSharpness * dt));
    const Vector3 now = transform().position();
    const float k = 1 - std::exp(-followSharpness * dt);
    const Vector3 eased = now + (Wanted() - now) * k;
    // The eased place is swept for too: easing out from behind a wall must not pass into it.
    transform().SetPosition(Clear(eased));
    transform().LookAt(LookPoint());
    if (shakeLeft_ > 0) {
        // Counted down before the fade is taken, so the last shaken frame has no offset.
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        const float fade = shakeLeft_ / shakeSeconds_;
        const float t = static_cast<float>(Time::time) * 40;
        const Vector3 jolt =
            transform().right() * std::sin(t) + transform().up() * std::cos(t * 1.3f);
        rest_ = transform().position();
        shaken_ = true;
        // Sideways and up only, by less than the sweep's radius: a shake by a wall stays clear.
        transform().SetPosition(rest_ + jolt * (shakeStrength_ * fade));
    }
}

BB_REGISTER(FollowCameraRig, "FollowCameraRig") {
    type.Field("target", &FollowCameraRig::target);
    type.Field("distance", &FollowCameraRig::distance);
    type.Field("height", &FollowCameraRig::height);
    type.Field("lookHeight", &FollowCameraRig::lookHeight);
    type.Field("followSharpness", &FollowCameraRig::followSharpness);
    type.Field("turnSharpness", &FollowCameraRig::turnSharpness);
    type.Field("shoulder", &FollowCameraRig::shoulder);
    type.Field("lookAhead", &FollowCameraRig::lookAhead);
    type.Field("pivotHeight", &FollowCameraRig::pivotHeight);
    type.Field("collisionRadius", &FollowCameraRig::collisionRadius);
    type.State("yaw", &FollowCameraRig::yaw);
}

}  // namespace brumbolt
