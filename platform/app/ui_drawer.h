#pragma once
// Draws the UI over the 3D view: every canvas in order, images (sprite, colour, fill), texts
// with the game's font, with the canvas groups' alpha. What the UI module lists is what it
// hits, so the player sees exactly what they can press.
#include <functional>
#include <string>

#include "platform/app/gl.h"
#include "platform/app/text_renderer.h"

namespace bb {

class SceneDrawer;

class UiDrawer {
  public:
    bool Init(const std::string& assetsDir, std::string& error);
    // Canvases at or above this sorting order hold popups; `underPopups` (the screen fader) is
    // drawn just beneath them, so a popup never sits under a cover.
    static constexpr int kPopupSortingOrder = 10;
    void Draw(SceneDrawer& textures, int width, int height,
              const std::function<void()>& underPopups = {});
    // Covers the whole screen (the screen fader, a placeholder advert).
    void Cover(const Color& c, int width, int height);
    gl::QuadDrawer& quads() { return quads_; }
    TextRenderer& text() { return text_; }

  private:
    gl::QuadDrawer quads_;
    TextRenderer text_;
};

}  // namespace bb
