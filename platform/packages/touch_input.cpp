#include "platform/packages/touch_input.h"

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

}  // namespace bb
