/*
 * Turns its object toward a camera's position, in Start alone or on every Update, as
 * lookOnlyOnAwake chooses.
 */
#include "props/LookAtCamera.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void LookAtCamera::Start() {
    // A camera set in the scene takes precedence over the main one.
    if (!lookAtCamera) lookAtCamera = Camera::main();
    if (lookOnlyOnAwake) Face();
}

void LookAtCamera::Update() {
    if (!lookOnlyOnAwake) Face();
}

void LookAtCamera::Face() {
    transform().LookAt(lookAtCamera->transform().position());
}

BB_REGISTER(LookAtCamera, "LookAtCamera") {
    type.Field("lookAtCamera", &LookAtCamera::lookAtCamera);
    type.Field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake);
}

}  // namespace brumbolt
