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
}

BB_REGISTER(Transform, "Transform") { type.Base<Component>(); }

}  // namespace bb
