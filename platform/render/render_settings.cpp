/*
 * Keeps one global record of the look and stamps it with the serial of the scene it was set under.
 * The getters and setters all go through Current(), which first swaps in a default record when the
 * stamp and the running scene differ, so a scene change resets nothing until the next access.
 */
#include "platform/render/render_settings.h"

#include "platform/core/engine.h"
#include "platform/core/fresh_start.h"

namespace bb {
namespace {

struct Settings {
    uint64_t scene = 0;
    MaterialRef skybox;
    Color ambient = RenderSettings::kDefaultAmbient;
};
Settings g_settings;

uint64_t RunningScene() {
    Engine* e = Engine::Current();
    // Without an engine this is 0, the stamp a fresh record already carries.
    return e ? e->scene().serial() : 0;
}

// The settings of the running scene, fresh when the scene changed since they were set.
Settings& Current() {
    const uint64_t now = RunningScene();
    if (g_settings.scene != now) {
        g_settings = Settings{};
        g_settings.scene = now;
    }
    return g_settings;
}

}  // namespace

MaterialRef RenderSettings::skybox() {
    return Current().skybox;
}
void RenderSettings::SetSkybox(MaterialRef material) {
    Current().skybox = std::move(material);
}
Color RenderSettings::ambientLight() {
    return Current().ambient;
}
void RenderSettings::SetAmbientLight(const Color& c) {
    Current().ambient = c;
}
void RenderSettings::Reset() {
    g_settings = Settings{};
}

namespace {
[[maybe_unused]] const bool kFresh =
    AddServiceReset([](const FreshStart&) { RenderSettings::Reset(); });
}  // namespace

}  // namespace bb
