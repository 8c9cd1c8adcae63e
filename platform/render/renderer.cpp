/*
 * Compares sharedMaterial with own_ to see whether a copy is due: assigning sharedMaterial
 * directly makes the next material() call clone, while SetMaterial() sets both.
 */
#include "platform/render/renderer.h"

#include "platform/core/registry.h"

namespace bb {

MaterialRef Renderer::material() {
    if (!sharedMaterial) return {};
    if (sharedMaterial != own_) {
        sharedMaterial = sharedMaterial.Clone();
        own_ = sharedMaterial;
    }
    return sharedMaterial;
}

void Renderer::SetMaterial(MaterialRef m) {
    sharedMaterial = std::move(m);
    own_ = sharedMaterial;
}

BB_REGISTER(Renderer, "Renderer") {
    type.Field("material", &Renderer::sharedMaterial);
}

}  // namespace bb
