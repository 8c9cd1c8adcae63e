/*
 * Turns the object about y by speed times the frame time, whatever the frame rate.
 */
#include "props/rotate.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void rotate::Update() {
    transform().Rotate(Vector3(0, static_cast<float>(speed * Time::deltaTime), 0));
}

BB_REGISTER(rotate, "rotate") {
    type.Field("speed", &rotate::speed);
}

}  // namespace brumbolt
