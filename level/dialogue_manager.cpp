#include "level/dialogue_manager.h"

#include "platform/core/registry.h"

BB_REGISTER(DialogueManager, "DialogueManager") {}
