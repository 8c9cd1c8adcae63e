#pragma once
// The program behind `brumbolt`: the headless runner, the scene validator, and (until the
// window exists) the game itself run without a window in real time.
#include "app/options.h"

namespace bb::app {

enum class RunMode {
    Headless,          // fixed frame time, as fast as it goes, lockstep loads
    RealTimeHeadless,  // no window to be had: the game paced in real time
    Windowed,          // the game in its window, frame time measured
    Screenshot,        // offscreen window, fixed frame time, the last frame written to a file
    Bench,             // a window (offscreen without a display), no vsync: frames per second
};

// When the process started, for the time to the first drawn frame.
void MarkProcessStart();

// Exit codes: 0 fine, 1 the scene or a script command failed, 2 a usage error.
int Run(const Options& options, RunMode mode);

}  // namespace bb::app
