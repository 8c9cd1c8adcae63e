/*
 * Makes the component known by name; the empty body exposes nothing.
 */
#include "level/dialogue_manager.h"

#include "platform/core/registry.h"

namespace brumbolt {

BB_REGISTER(DialogueManager, "DialogueManager") {}

}  // namespace brumbolt
