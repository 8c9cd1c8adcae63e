/*
 * Draws the listed UI elements in order as tinted quads: images with their sprite, fill and
 * outline, texts with a texture from the text renderer placed by alignment. The quad drawer's
 * Begin and End frame the pass, which is split in two around the underPopups callback. An
 * element's turn is shared out: its centre is moved here and the angle goes to the quad drawer.
 * Draw ends the text renderer's frame, so a text missing from one Draw loses its cached texture.
 */
#include "platform/app/ui_drawer.h"

#include <algorithm>

#include "platform/app/scene_drawer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"

namespace bb {
namespace {
// How an image is cut: its own shape, or for Auto a rounded panel unless it is a picture or
// covers the screen edge to edge.
gl::Shape ShapeOf(const Image& img, const ScreenRect& r, int width, int height, float scale) {
    using O = gl::Outline;
    // Capped by the shorter side so small panels keep straight edges: at scale 2 the radius is 32,
    // but a panel 200 by 60 gets 18.
    const float corner = std::min(16.0f * scale, 0.3f * std::min(r.width, r.height));
    switch (img.shape) {
        case ImageShape::Box:
            return {};
        case ImageShape::Rounded:
            return {O::Rounded, corner};
        case ImageShape::Disc:
            return {O::Disc, 0};
        case ImageShape::Ring:
            return {O::Ring, 0};
        case ImageShape::Star:
            return {O::Star, 0};
        case ImageShape::Auto:
            break;
    }
    // One pixel of slack lets a rectangle that rounding left just short of the screen still count
    // as covering it.
    const bool backdrop = r.width >= width - 1 && r.height >= height - 1;
    if (!img.sprite.path.empty() || backdrop) return {};
    return {O::Rounded, corner};
}

// A quad laid out in an element's rectangle, moved to where the element's turn takes its
// centre; the quad drawer then turns it about that centre.
Vector4 Turned(const Vector4& r, const Turn& t) {
    if (t.none()) return r;
    // Only the centre moves; width and height stay those of the unturned rectangle.
    const Vector2 c = t.Apply({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    return {c.x - r.z * 0.5f, c.y - r.w * 0.5f, r.z, r.w};
}
}  // namespace

bool UiDrawer::Init(const std::string& assetsDir, std::string& error) {
    return quads_.Init(error) && text_.Init(assetsDir, error);
}

void UiDrawer::Cover(const Color& c, int width, int height) {
    quads_.Begin(width, height);
    quads_.Draw({0, 0, static_cast<float>(width), static_cast<float>(height)}, c);
    quads_.End();
}

void UiDrawer::Draw(SceneDrawer& textures, int width, int height,
                    const std::function<void()>& underPopups) {
    quads_.Begin(width, height);
    const float scale = ui::Scale();
    bool underDrawn = false;
    // Runs once per Draw, as the flag is set even without a callback. The pass is closed first
    // because the callback may open its own, as Cover does.
    auto drawUnder = [&] {
        underDrawn = true;
        if (!underPopups) return;
        quads_.End();
        underPopups();
        quads_.Begin(width, height);
    };
    for (const UiElement& e : ui::Elements()) {
        if (!underDrawn && e.sortingOrder >= kPopupSortingOrder) drawUnder();
        Color c = e.graphic->drawColor();
        c.a *= e.alpha;
        const Vector4 rect = Turned({e.rect.x, e.rect.y, e.rect.width, e.rect.height}, e.turn);
        if (auto* img = dynamic_cast<Image*>(e.graphic)) {
            const gl::Texture* tex = textures.TextureFor(img->sprite.path);
            gl::QuadDrawer::Fill fill = gl::QuadDrawer::Fill::None;
            if (img->fillAmount() < 1) {
                fill = img->fillMethod == FillMethod::Horizontal ? gl::QuadDrawer::Fill::Horizontal
                       : img->fillMethod == FillMethod::Vertical ? gl::QuadDrawer::Fill::Vertical
                                                                 : gl::QuadDrawer::Fill::Radial;
            }
            quads_.Draw(rect, c, tex ? tex->id : 0, fill, img->fillAmount(), 0, tex && tex->opaque,
                        ShapeOf(*img, e.rect, width, height, scale), e.turn.angle);
        } else if (auto* txt = dynamic_cast<Text*>(e.graphic)) {
            // Rounds to the nearest pixel, and to at least 1 because Get returns null for size 0.
            const int px = std::max(1, static_cast<int>(txt->fontSize * scale + 0.5f));
            const gl::Texture* tex = text_.Get(txt->text, px, static_cast<int>(e.rect.width));
            if (!tex) continue;
            const int a = static_cast<int>(txt->alignment);
            // The value counts along rows of three: 5 gives column 2 and row 1, so right and
            // middle.
            const int col = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
            const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
            // The column takes 0, half or all of the spare width: a text 80 wide in 200 starts at
            // 0, 60 or 120. A centred text wider than its rectangle spills out evenly on both
            // sides.
            const float x = e.rect.x + (e.rect.width - w) * (col * 0.5f);
            const float y = e.rect.y + (e.rect.height - h) * (row * 0.5f);
            quads_.Draw(Turned({x, y, w, h}, e.turn), c, tex->id, gl::QuadDrawer::Fill::None, 1, 0,
                        false, {}, e.turn.angle);
        }
    }
    // With no popup listed, the callback draws over the whole UI.
    if (!underDrawn) drawUnder();
    quads_.End();
    text_.EndFrame();
}

}  // namespace bb
