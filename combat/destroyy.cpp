/*
 * Start launches a coroutine that waits kDelay, 1.8 seconds, and then destroys the object.
 */
#include "combat/destroyy.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void destroyy::Start() {
    StartCoroutine(Remove());
}

Routine destroyy::Remove() {
    co_await Wait(kDelay);
    Destroy(gameObject());
}

BB_REGISTER(destroyy, "destroyy") {}

}  // namespace brumbolt
