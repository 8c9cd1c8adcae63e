#include "app/window_presenter.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/gui.h"
#include "platform/core/log.h"
#include "platform/packages/ad_service.h"
#include "platform/packages/navigation_hud.h"
#include "platform/packages/screen_fader.h"
#include "platform/ui/ui_tree.h"

namespace bb::app {
namespace {
// The navigation HUD's map over its own HUD rectangle, while that is shown.
void DrawMinimaps(UiDrawer& ui, int w, int h) {
    ui.quads().Begin(w, h);
    for (NavigationHUD* map : NavigationHUD::Live()) {
        if (!ui::IsShown(map->gameObject())) continue;
        for (const MinimapQuad& q : map->Quads(ui::RectOf(map->gameObject())))
            ui.quads().Draw({q.rect.x, q.rect.y, q.rect.width, q.rect.height}, q.color);
    }
    ui.quads().End();
}

// The screen fader covers the 3D view and the HUD, under the popups; only popups and an advert
// go over it.
void DrawFaders(UiDrawer& ui, int w, int h) {
    for (ScreenFader* fader : ScreenFader::Live()) {
        const float opacity = fader->Opacity();
        if (!(opacity > 0)) continue;
        Color c = fader->color;
        c.a = opacity;
        ui.Cover(c, w, h);
    }
}
}  // namespace

WindowPresenter::WindowPresenter(Engine& engine, Window& window, std::string assetsDir)
    : engine_(engine), window_(window), assetsDir_(std::move(assetsDir)) {
    std::string error;
    ready_ = scene_.Init(assetsDir_, error) && ui_.Init(assetsDir_, error);
    if (!ready_) Debug::Log("The window cannot draw: " + error);
    engine_.AddSystem(*this);
    engine_.guiEnabled = true;
    if (!window_.offscreen()) {
        audio_ = std::make_unique<MixerAudio>();
        Audio::SetBackend(audio_.get());
        window_.onSuspend = [this](bool suspended) { audio_->Suspend(suspended); };
    }
    // Mouse and touch reach the UI's event system, queued for the frame's input step.
    window_.onPointer = [](PointerPhase phase, float x, float y) {
        EventSystem* events = EventSystem::current();
        if (!events) return;
        // An advert covers the game: a press on it does not reach the buttons beneath.
        if (phase == PointerPhase::Down && AdService::Instance().showing()) return;
        if (phase == PointerPhase::Down)
            events->PointerDown(x, y);
        else if (phase == PointerPhase::Move)
            events->PointerMove(x, y);
        else
            events->PointerUp(x, y);
    };
}

WindowPresenter::~WindowPresenter() {
    window_.onPointer = nullptr;
    window_.onSuspend = nullptr;
    Audio::SetBackend(nullptr);
    engine_.RemoveSystem(*this);
}

void WindowPresenter::Draw() {
    if (!ready_) return;
    scene_.Draw(engine_.scene(), window_.width(), window_.height());
    const int w = window_.width(), h = window_.height();
    // The map and the fader go over the HUD and under the popups.
    ui_.Draw(scene_, w, h, [&] {
        DrawMinimaps(ui_, w, h);
        DrawFaders(ui_, w, h);
    });
    DrawGuiLabels();
    DrawAdvert();
}

// What OnGUI hooks asked for this frame (the vehicle's keyboard hint).
void WindowPresenter::DrawGuiLabels() {
    if (GUI::Items().empty()) return;
    ui_.quads().Begin(window_.width(), window_.height());
    for (const GuiLabel& l : GUI::Items()) {
        const gl::Texture* tex = ui_.text().Get(l.text, l.fontSize, static_cast<int>(l.width));
        if (tex)
            ui_.quads().Draw(
                {l.x, l.y, static_cast<float>(tex->width), static_cast<float>(tex->height)},
                l.color, tex->id);
    }
    ui_.quads().End();
}

// The ad service's placeholder: a dark cover with a caption, for as long as the advert plays.
void WindowPresenter::DrawAdvert() {
    const auto& ad = AdService::Instance().showing();
    if (!ad) return;
    const int w = window_.width(), h = window_.height();
    ui_.Cover({0.06f, 0.06f, 0.09f, 0.94f}, w, h);
    const bool rewarded = ad->kind == AdKind::RewardedVideo;
    const std::string caption = std::string(rewarded ? "Rewarded video" : "Advert") +
                                " (placement " + std::to_string(ad->placement) + ")";
    const int px = std::max(16, h / 14);
    const gl::Texture* tex = ui_.text().Get(caption, px, 0);
    ui_.quads().Begin(w, h);
    // A bar along the bottom shows how much of the advert is left.
    const float played = static_cast<float>(std::min(1.0, ad->elapsed / ad->length));
    ui_.quads().Draw({0, h - 12.0f, w * played, 12.0f}, {0.95f, 0.75f, 0.2f, 1});
    if (tex) {
        const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
        ui_.quads().Draw({(w - tw) / 2, (h - th) / 2, tw, th}, {1, 1, 1, 1}, tex->id);
    }
    ui_.quads().End();
}

}  // namespace bb::app
