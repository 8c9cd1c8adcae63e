/*
 * Turns world positions into a flat list of coloured, shaped rectangles that make up a minimap.
 * Quads finds the objects under each marker tag, has MapPoint turn their positions into shares of
 * the range, and scales those to pixels inside the given area. Enabled instances register
 * themselves in one shared list, which Live copies out.
 */
#include "platform/packages/navigation_hud.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"

namespace bb {
namespace {
std::vector<NavigationHUD*>& LiveList() {
    static std::vector<NavigationHUD*> list;
    return list;
}
}  // namespace

void NavigationHUD::OnEnable() {
    LiveList().push_back(this);
}

void NavigationHUD::OnDisable() {
    std::erase(LiveList(), this);
}

// Returns a copy, so a caller's loop stays valid if a map is switched on or off meanwhile.
std::vector<NavigationHUD*> NavigationHUD::Live() {
    return LiveList();
}

Vector2 NavigationHUD::MapPoint(const Vector3& world) const {
    const Camera* cam = playerCamera.get();
    const Transform* centre = playerTransform.get();
    if (!centre && cam) centre = &cam->transform();
    const Vector3 origin = centre ? centre->position() : Vector3{0, 0, 0};
    // The map turns with the view; a camera looking straight down keeps the last heading it
    // would have, north up.
    Vector3 view = cam ? cam->transform().forward() : (centre ? centre->forward() : math::kForward);
    Vector2 f{view.x, view.z};
    const float len = std::sqrt(f.x * f.x + f.y * f.y);
    f = len > 1e-4f ? f / len : Vector2{0, 1};
    // The heading turned a quarter clockwise. Looking east, f is (1, 0) and right is (0, -1), so
    // with range 20 a point 10 units east lands at (0, 0.5), straight up the map.
    const Vector2 right{f.y, -f.x};
    const Vector2 d{world.x - origin.x, world.z - origin.z};
    const float r = range > 0 ? range : 1;
    return {(d.x * right.x + d.y * right.y) / r, (d.x * f.x + d.y * f.y) / r};
}

std::vector<MinimapQuad> NavigationHUD::Quads(const ScreenRect& area) const {
    std::vector<MinimapQuad> out;
    // Written as negated tests so that a NaN size is refused along with zero and negative ones.
    if (!(area.width > 0) || !(area.height > 0)) return out;
    out.push_back({area, {0.05f, 0.08f, 0.1f, 0.75f}, MinimapIcon::Rounded});
    const Vector2 c = area.center();
    const float unit = std::max(3.0f, std::min(area.width, area.height) / 30);
    const Color edge{0.02f, 0.03f, 0.05f, 0.9f};
    const auto icon = [&](Vector2 at, float size, const Color& colour, MinimapIcon shape) {
        const float e = size + std::max(2.0f, unit * 0.6f);
        // The edge goes in before the icon, since later quads cover earlier ones.
        out.push_back({{at.x - e / 2, at.y - e / 2, e, e}, edge, shape});
        out.push_back({{at.x - size / 2, at.y - size / 2, size, size}, colour, shape});
    };
    icon(c, unit * 4, {1, 1, 1, 1}, MinimapIcon::Arrow);
    Engine* engine = Engine::Current();
    if (!engine) return out;
    // Icons stay whole inside the map: the rim a pinned target sits on is inset by its size.
    const float inset = 1 - unit * 4 / std::min(area.width, area.height);
    for (size_t t = 0; t < markerTags.size(); ++t) {
        // Tags, colours and shapes pair up by index; a tag beyond the end of a shorter list gets
        // white or a disc.
        const Color colour = t < markerColors.size() ? markerColors[t] : Color{1, 1, 1, 1};
        const MinimapIcon shape = t < markerIcons.size() ? markerIcons[t] : MinimapIcon::Disc;
        const bool pinned = !targetTag.empty() && markerTags[t] == targetTag;
        for (GameObject* g : engine->FindAllWithTag(markerTags[t])) {
            if (!g->activeInHierarchy()) continue;
            Vector2 p = MapPoint(g->transform().position());
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            // The map is square, so the larger coordinate decides: (0.9, 0.9) is still on it.
            const float far = std::max(std::abs(p.x), std::abs(p.y));
            if (far > 1 && !pinned) continue;
            // Scaling both coordinates keeps the direction. In a 200 pixel square inset is about
            // 0.867, so a target at (4.5, 0) moves to (0.867, 0), 86.7 pixels right of the centre.
            if (far > inset) p *= inset / far;  // onto the rim, along the way to it
            // Screen y grows downwards while map y grows upwards, hence the minus.
            const Vector2 at{c.x + p.x * area.width / 2, c.y - p.y * area.height / 2};
            icon(at, unit * (shape == MinimapIcon::Star ? 3.2f : 2.2f), colour, shape);
        }
    }
    return out;
}

// These numbers repeat the enumerators' implicit values, so reordering the enum means changing
// them here too.
BB_ENUM(MinimapIcon, "MinimapIcon",
        {{"Square", 0}, {"Rounded", 1}, {"Disc", 2}, {"Star", 3}, {"Arrow", 4}});

BB_REGISTER(NavigationHUD, "NavigationHUD") {
    type.State("playerCamera", &NavigationHUD::playerCamera);
    type.State("playerTransform", &NavigationHUD::playerTransform);
    type.Field("range", &NavigationHUD::range);
    type.Field("markerTags", &NavigationHUD::markerTags);
    type.Field("markerColors", &NavigationHUD::markerColors);
    type.Field("markerIcons", &NavigationHUD::markerIcons);
    type.Field("targetTag", &NavigationHUD::targetTag);
}

}  // namespace bb
