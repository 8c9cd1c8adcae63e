#include "level/event_camera.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void EventCamera::Start() {
    if (StartPoint)
        transform().SetPositionAndRotation(StartPoint->position(), StartPoint->rotation());
}

// The turn is per frame, not per second, as the shot was tuned; the time scale still freezes it
// on the pause popup.
void EventCamera::Update() {
    const Vector3 centre = Target->position() + Offset;
    transform().RotateAround(centre, math::kUp, RotateSpeed * static_cast<float>(Time::timeScale));
    transform().LookAt(centre);
}

BB_REGISTER(EventCamera, "EventCamera") {
    type.Field("StartPoint", &EventCamera::StartPoint);
    type.Field("Target", &EventCamera::Target);
    type.Field("Offset", &EventCamera::Offset);
    type.Field("RotateSpeed", &EventCamera::RotateSpeed);
}

}  // namespace brumbolt
