/*
 * Answers which cameras draw and which one counts as main, from a list that OnEnable, OnDisable
 * and the destructor keep current. Every query goes through Drawing, which sorts a copy bottom to
 * top, so all of them agree on the order.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/registry.h"

namespace bb {
namespace {
// Cameras that are enabled on active objects. Kept as they switch, so asking for the main
// camera every frame (look-at props do) costs no walk of the scene.
std::vector<Camera*> g_on;
uint64_t g_switches = 0;

void Remove(Camera* c) {
    g_on.erase(std::remove(g_on.begin(), g_on.end(), c), g_on.end());
}
}  // namespace

Camera::~Camera() {
    Remove(this);
}

void Camera::OnEnable() {
    Remove(this);
    g_on.push_back(this);
    // Grows with each switch, so a camera turned off and on again moves above others of its depth.
    onSince_ = ++g_switches;
}

void Camera::OnDisable() {
    Remove(this);
}

std::vector<Camera*> Camera::Drawing() {
    std::vector<Camera*> out = g_on;
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // Depth outranks recency: depth 1 switched on first still sorts after depth 0 switched on
        // fifth.
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->onSince_ < b->onSince_;
    });
    return out;
}

Ref<Camera> Camera::main() {
    auto cams = Drawing();
    // From the top down, so the first match is the highest.
    for (auto it = cams.rbegin(); it != cams.rend(); ++it)
        if ((*it)->isMain || (*it)->gameObject().CompareTag("MainCamera")) return Ref<Camera>(*it);
    return {};
}

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> out;
    for (Camera* c : Drawing()) out.emplace_back(c);
    return out;
}

Ref<Camera> Camera::current() {
    auto cams = Drawing();
    return cams.empty() ? Ref<Camera>() : Ref<Camera>(cams.back());
}

BB_REGISTER(Camera, "Camera") {
    type.Field("depth", &Camera::depth);
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
    type.Field("clearColor", &Camera::clearColor);
    type.Field("isMain", &Camera::isMain);
}

}  // namespace bb
