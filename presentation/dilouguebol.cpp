/*
 * Sets one flag on the shared checkpoint instance when skipdilouge is called.
 */
#include "presentation/dilouguebol.h"

#include "checkpoints/check_point_system.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void dilouguebol::skipdilouge() {
    // Repeated taps before the flag is read count once.
    CheckPointSystem::instance->isskipsilougue = true;
}

BB_REGISTER(dilouguebol, "dilouguebol") {
    type.Op("skipdilouge", &dilouguebol::skipdilouge);
}

}  // namespace brumbolt
