#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/registry.h"

namespace bb {
namespace {
// Kept by the canvases themselves so the UI never walks the 3D world to find them. Weak
// handles: a scene unloaded whole takes its canvases with it, with or without OnDisable.
std::vector<Ref<Canvas>>& LiveList() {
    static std::vector<Ref<Canvas>> list;
    return list;
}
}  // namespace

void Canvas::OnEnable() {
    auto& list = LiveList();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(LiveList(), [&](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject().parentObject(); g; g = g->parentObject())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::Live() {
    auto& list = LiveList();
    std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (auto& c : list)
        if (c->isActiveAndEnabled()) out.push_back(c.get());
    return out;
}

BB_REGISTER(Canvas, "Canvas") {
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("overrideSorting", &Canvas::overrideSorting);
}

}  // namespace bb
