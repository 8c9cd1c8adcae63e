/*
 * Start overwrites its own object's rotation with fixed Euler angles, whatever the scene gave it.
 */
#include "combat/tyrebrust.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void tyrebrust::Start() {
    transform().SetEulerAngles({1.791f, 179.191f, -5.095f});
}

BB_REGISTER(tyrebrust, "tyrebrust") {
    type.Field("car", &tyrebrust::car);
}

}  // namespace brumbolt
