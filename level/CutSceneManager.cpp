/*
 * Registers CutSceneManager under its own name, with no fields or operations.
 */
#include "level/CutSceneManager.h"

#include "platform/core/registry.h"

BB_REGISTER(CutSceneManager, "CutSceneManager") {}
