/*
 * Deactivates its own object when the registered operation exitt is called.
 */
#include "frontend/exit.h"

#include "platform/core/registry.h"

namespace brumbolt {

void exit::exitt() {
    gameObject().SetActive(false);
}

BB_REGISTER(exit, "exit") {
    type.Op("exitt", &exit::exitt);
}

}  // namespace brumbolt
