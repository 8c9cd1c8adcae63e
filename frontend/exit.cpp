#include "frontend/exit.h"

#include "platform/core/registry.h"

void exit_::exitt() { gameObject().SetActive(false); }

BB_REGISTER(exit_, "exit") { type.Op("exitt", &exit_::exitt); }
