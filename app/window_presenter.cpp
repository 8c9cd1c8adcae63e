#include "app/window_presenter.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/gui.h"
#include "platform/core/log.h"
#include "platform/packages/ad_service.h"
#include "platform/packages/navigation_hud.h"
#include "platform/packages/screen_fader.h"
#include "platform/ui/ui_tree.h"

namespace bb::app {
namespace {
// Where the placeholder advert's close button sits, top right.
ScreenRect AdvertCloseButton(int w, int h) {
    const float size = std::max(40.0f, h / 12.0f);
    return {w - size * 1.5f, size * 0.5f, size, size};
}

gl::Shape OutlineOf(const MinimapQuad& q) {
    using O = gl::Outline;
    switch (q.icon) {
        case MinimapIcon::Rounded:
            return {O::Rounded, std::min(12.0f, 0.3f * std::min(q.rect.width, q.rect.height))};
        case MinimapIcon::Disc:
            return {O::Disc, 0};
        case MinimapIcon::Star:
            return {O::Star, 0};
        case MinimapIcon::Arrow:
            return {O::Arrow, 0};
        case MinimapIcon::Square:
            break;
    }
    return {};
}

// The navigation HUD's map over its own HUD rectangle, while that is shown.
void DrawMinimaps(UiDrawer& ui, int w, int h) {
    ui.quads().Begin(w, h);
    for (NavigationHUD* map : NavigationHUD::Live()) {
        if (!ui::IsShown(map->gameObject())) continue;
        for (const MinimapQuad& q : map->Quads(ui::RectOf(map->gameObject())))
            ui.quads().Draw({q.rect.x, q.rect.y, q.rect.width, q.rect.height}, q.color, 0,
                            gl::QuadDrawer::Fill::None, 1, 0, false, OutlineOf(q));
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
    window_.onPointer = [this](PointerPhase phase, float x, float y) {
        EventSystem* events = EventSystem::current();
        if (!events) return;
        // An advert covers the game: a press on it does not reach the buttons beneath, and one
        // on its close button ends it.
        if (phase == PointerPhase::Down && AdService::Instance().showing()) {
            const ScreenRect c = AdvertCloseButton(window_.width(), window_.height());
            if (x >= c.x && x <= c.x + c.width && y >= c.y && y <= c.y + c.height)
                AdService::Instance().Close();
            return;
        }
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
    const int w = window_.width(), h = window_.height();
    // The UI is recorded first and drawn after the scene, so a screen that stands still can be
    // copied from the last frame instead.
    ui_.quads().StartRecording();
    // The map and the fader go over the HUD and under the popups.
    ui_.Draw(scene_, w, h, [&] {
        DrawMinimaps(ui_, w, h);
        DrawFaders(ui_, w, h);
    });
    DrawGuiLabels();
    DrawAdvert();
    DrawToast();
    const auto calls = ui_.quads().StopRecording();
    frame_.Draw(
        scene_.PlainBackdrop(), [&] { scene_.Draw(engine_.scene(), w, h); }, ui_.quads(), calls, w,
        h);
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

// A note from the application (sharing on the desktop), low in the middle of the screen.
void WindowPresenter::DrawToast() {
    const std::string& note = Application::toast();
    if (note.empty()) return;
    const int w = window_.width(), h = window_.height();
    const gl::Texture* tex = ui_.text().Get(note, std::max(14, h / 30), 0);
    if (!tex) return;
    const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
    const float x = (w - tw) / 2, y = h * 0.82f;
    ui_.quads().Begin(w, h);
    ui_.quads().Draw({x - 16, y - 8, tw + 32, th + 16}, {0.05f, 0.05f, 0.07f, 0.85f});
    ui_.quads().Draw({x, y, tw, th}, {1, 1, 1, 1}, tex->id);
    ui_.quads().End();
}

// The placeholder advert: a card over a dark cover, with an "Ad" badge, a made-up offer, a bar
// of how much is left and a close button in the corner.
void WindowPresenter::DrawAdvert() {
    const auto& ad = AdService::Instance().showing();
    if (!ad) return;
    const int w = window_.width(), h = window_.height();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    ui_.Cover({0.04f, 0.04f, 0.07f, 0.94f}, w, h);
    const bool rewarded = ad->kind == AdKind::RewardedVideo;
    ui_.quads().Begin(w, h);
    const float cw = fw * 0.6f, ch = fh * 0.62f, cx = (fw - cw) / 2, cy = (fh - ch) / 2;
    const float r = fh / 30;
    ui_.quads().Draw({cx, cy, cw, ch}, {0.98f, 0.55f, 0.16f, 1}, 0, gl::QuadDrawer::Fill::None, 1,
                     0, false, {gl::Outline::Rounded, r});
    ui_.quads().Draw({cx + cw * 0.06f, cy + ch * 0.62f, cw * 0.88f, ch * 0.26f},
                     {0.12f, 0.5f, 0.95f, 1}, 0, gl::QuadDrawer::Fill::None, 1, 0, false,
                     {gl::Outline::Rounded, r});
    auto text = [&](const std::string& s, int px, float x, float y, Color c, bool centred) {
        const gl::Texture* tex = ui_.text().Get(s, px, 0);
        if (!tex) return;
        const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
        ui_.quads().Draw({centred ? x - tw / 2 : x, y - th / 2, tw, th}, c, tex->id);
    };
    const int px = std::max(14, h / 16);
    text("Ad", std::max(12, h / 28), cx + r, cy + r * 1.2f, {1, 1, 1, 0.9f}, false);
    text(rewarded ? "Watch to the end for your reward" : "Monster Kart Mayhem", px, fw / 2,
         cy + ch * 0.3f, {1, 1, 1, 1}, true);
    text(rewarded ? "Rewarded video" : "Race the city. Free to play!", px * 2 / 3, fw / 2,
         cy + ch * 0.45f, {1, 0.95f, 0.85f, 1}, true);
    text("PLAY NOW", px, fw / 2, cy + ch * 0.75f, {1, 1, 1, 1}, true);
    // A bar along the bottom shows how much of the advert is left.
    const float played = static_cast<float>(std::min(1.0, ad->elapsed / ad->length));
    ui_.quads().Draw({0, fh - 12.0f, fw * played, 12.0f}, {0.95f, 0.75f, 0.2f, 1});
    const ScreenRect close = AdvertCloseButton(w, h);
    ui_.quads().Draw({close.x, close.y, close.width, close.height}, {1, 1, 1, 0.9f}, 0,
                     gl::QuadDrawer::Fill::None, 1, 0, false, {gl::Outline::Disc, 0});
    text("X", static_cast<int>(close.height * 0.6f), close.x + close.width / 2,
         close.y + close.height / 2, {0.1f, 0.1f, 0.12f, 1}, true);
    ui_.quads().End();
}

}  // namespace bb::app
