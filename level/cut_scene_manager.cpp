/*
 * Registers the component by name, with no fields or operations exposed.
 */
#include "level/cut_scene_manager.h"

#include "platform/core/registry.h"

namespace brumbolt {

BB_REGISTER(CutSceneManager, "CutSceneManager") {}

}  // namespace brumbolt
