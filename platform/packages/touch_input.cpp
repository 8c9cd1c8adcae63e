/*
 * Holds one program-wide switch, off at the start, that callers set and read.
 */
#include "platform/packages/touch_input.h"

#include "platform/core/fresh_start.h"

namespace bb {
namespace {
bool g_simulate = false;
}  // namespace

bool TouchInput::simulateMouseWithTouches() {
    return g_simulate;
}
void TouchInput::SetSimulateMouseWithTouches(bool on) {
    g_simulate = on;
}
void TouchInput::Reset() {
    g_simulate = false;
}

namespace {
// Hooks Reset into the service resets, so one run's setting does not reach the next.
[[maybe_unused]] const bool kFresh =
    AddServiceReset([](const FreshStart&) { TouchInput::Reset(); });
}  // namespace

}  // namespace bb
