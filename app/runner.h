#pragma once
// The program behind `brumbolt`: the headless runner, the scene validator, and (until the
// window exists) the game itself run without a window in real time.
#include "app/options.h"

namespace bb::app {

// Exit codes: 0 fine, 1 the scene or a script command failed, 2 a usage error.
int Run(const Options& options, bool realTime);

}  // namespace bb::app
