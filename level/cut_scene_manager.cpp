#include "level/cut_scene_manager.h"

#include "platform/core/registry.h"

BB_REGISTER(CutSceneManager, "CutSceneManager") {}
