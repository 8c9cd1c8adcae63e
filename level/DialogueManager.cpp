/*
 * Registers DialogueManager under its own name, with no fields or operations.
 */
#include "level/DialogueManager.h"

#include "platform/core/registry.h"

BB_REGISTER(DialogueManager, "DialogueManager") {}
