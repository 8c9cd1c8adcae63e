/*
 * Pushes its rigid body along the object's current up on each physics step, scaled by thrust.
 */
#include "props/balon.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void balon::Start() {
    // Replaces an rb set in the scene.
    rb = GetComponent<Rigidbody>();
}

void balon::FixedUpdate() {
    rb->AddForce(transform().up() * thrust, ForceMode::Force);
}

BB_REGISTER(balon, "balon") {
    type.Field("thrust", &balon::thrust);
    type.Field("rb", &balon::rb);
}

}  // namespace brumbolt
