#pragma once
// Keys for the frame. Events queued by the window or the runner's script are applied at the
// input step, so "down this frame" means the same thing to every behaviour in the frame.
#include <string>
#include <string_view>

namespace bb {

class Input {
public:
    // Key names are SDL's ("0", "Escape", "F", "Left"); matching ignores case.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKeyDown();

    static void QueueKey(std::string_view name, bool down);
    static void BeginFrame();  // the engine's input step
    static void Reset();
};

}  // namespace bb
