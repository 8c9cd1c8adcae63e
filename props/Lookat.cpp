/*
 * Destroys its own object once destroytime has passed after Start.
 */
#include "props/Lookat.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void Lookat::Start() {
    // The method is named by string, so renaming dest means changing this too.
    Invoke("dest", destroytime);
}

void Lookat::dest() {
    Destroy(gameObject());
}

BB_REGISTER(Lookat, "Lookat") {
    type.Field("head", &Lookat::head);
    type.Field("destroytime", &Lookat::destroytime);
    type.Op("dest", &Lookat::dest);
}

}  // namespace brumbolt
