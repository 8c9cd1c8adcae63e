/*
 * Keeps the list of reset functions and runs them in the order they were added. The core's own
 * services form one entry, added like any other.
 */
#include "platform/core/fresh_start.h"

#include <vector>

#include "platform/core/application.h"
#include "platform/core/gui.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace bb {
namespace {
// Built on first use, so static initialisers in other source files can add to it whichever of them
// runs first.
std::vector<ServiceReset>& Resets() {
    static std::vector<ServiceReset> resets;
    return resets;
}

// The core's own services.
[[maybe_unused]] const bool kCoreReset = AddServiceReset([](const FreshStart&) {
    Debug::SetSink(nullptr);
    Debug::SetEcho(false);
    Debug::Clear();
    Application::SetBackend(nullptr);
    Application::Reset();
    Pointer::SetHandler(nullptr);
    Input::Reset();
    Time::Reset();
    GUI::Items().clear();
    Random::InitState(Random::kDefaultSeed);
});
}  // namespace

bool AddServiceReset(ServiceReset reset) {
    Resets().push_back(reset);
    return true;
}

void ResetServices(const FreshStart& start) {
    for (ServiceReset reset : Resets()) reset(start);
}

}  // namespace bb
