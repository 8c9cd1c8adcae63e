#include "platform/render/mesh_renderer.h"

#include "platform/core/registry.h"

namespace bb {

BB_ENUM(PrimitiveType, "mesh",
        {{"cube", 0}, {"sphere", 1}, {"capsule", 2}, {"cylinder", 3}, {"plane", 4}});

BB_REGISTER(MeshRenderer, "MeshRenderer") {
    type.Base<Renderer>();
    type.Field("mesh", &MeshRenderer::mesh);
}

}  // namespace bb
