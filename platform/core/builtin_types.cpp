// The engine's own classes, so scene files and the inspector dump can name them.
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace bb {

BB_REGISTER(Component, "Component") {}

BB_REGISTER(Behaviour, "Behaviour") {
    type.Base<Component>();
    type.Property(
        "enabled", [](Behaviour& b) { return b.enabled(); },
        [](Behaviour& b, bool on) { b.SetEnabled(on); });
    // So a button press in a scene file can switch a component on, as designers expect.
    type.Op("SetEnabled", &Behaviour::SetEnabled);
}

BB_REGISTER(Transform, "Transform") {
    type.Base<Component>();
}

}  // namespace bb
