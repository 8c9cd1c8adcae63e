/*
 * Deactivates its own object, then sets the global time scale to 1.
 */
#include "frontend/exit1.h"

#include "platform/core/registry.h"

namespace brumbolt {

void exit1::exitt() {
    gameObject().SetActive(false);
    bb::Time::timeScale = 1;
}

BB_REGISTER(exit1, "exit1") {
    type.Op("exitt", &exit1::exitt);
}

}  // namespace brumbolt
