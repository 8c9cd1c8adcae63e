#include "platform/render/mesh_renderer.h"

#include "platform/core/registry.h"

namespace bb {
namespace {
std::vector<MeshRenderer*> g_live;
uint64_t g_made = 0;
}  // namespace

MeshRenderer::MeshRenderer() : creationOrder_(++g_made) {}

MeshRenderer::~MeshRenderer() {
    OnDisable();
}

// Traffic and walkers switch renderers on and off all the time: both ways are constant time.
void MeshRenderer::OnEnable() {
    if (live_ >= 0) return;
    live_ = static_cast<int>(g_live.size());
    g_live.push_back(this);
}

void MeshRenderer::OnDisable() {
    if (live_ < 0) return;
    MeshRenderer* last = g_live.back();
    g_live[static_cast<size_t>(live_)] = last;
    last->live_ = live_;
    g_live.pop_back();
    live_ = -1;
}

const std::vector<MeshRenderer*>& MeshRenderer::Live() {
    return g_live;
}

BB_ENUM(PrimitiveType, "mesh",
        {{"cube", 0}, {"sphere", 1}, {"capsule", 2}, {"cylinder", 3}, {"plane", 4}});

BB_REGISTER(MeshRenderer, "MeshRenderer") {
    type.Base<Renderer>();
    type.Field("mesh", &MeshRenderer::mesh);
}

}  // namespace bb
