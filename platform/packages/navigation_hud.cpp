/*
 * Projects world positions onto the ground plane around the player, turns them to the camera's
 * heading and lists the coloured rectangles that make up the map. Quads calls MapPoint for each
 * active tagged object and flips y, because screen pixels run down. Enabled maps sit in a shared
 * list.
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

// Returns a copy, so a caller can loop over it while maps are enabled or disabled.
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
    // The heading turned a quarter clockwise. Looking along +x, f is (1, 0) and right is (0, -1);
    // with a range of 80, a point 40 units ahead then lands at (0, 0.5).
    const Vector2 right{f.y, -f.x};
    const Vector2 d{world.x - origin.x, world.z - origin.z};
    const float r = range > 0 ? range : 1;
    return {(d.x * right.x + d.y * right.y) / r, (d.x * f.x + d.y * f.y) / r};
}

std::vector<MinimapQuad> NavigationHUD::Quads(const ScreenRect& area) const {
    std::vector<MinimapQuad> out;
    if (!(area.width > 0) || !(area.height > 0)) return out;
    out.push_back({area, {0.05f, 0.08f, 0.1f, 0.75f}});
    const Vector2 c = area.center();
    // Sizes follow the shorter side: 150 pixels give a unit of 5, and below 90 the unit stays at 3
    // so the marks remain visible.
    const float unit = std::max(3.0f, std::min(area.width, area.height) / 30);
    // The view arrow: a body and a nose pointing up the map.
    out.push_back({{c.x - unit, c.y - unit, unit * 2, unit * 2}, {1, 1, 1, 1}});
    // Spans 2.5 to 1 units above the centre, ending where the body begins.
    out.push_back({{c.x - unit / 2, c.y - unit * 2.5f, unit, unit * 1.5f}, {1, 1, 1, 1}});
    Engine* engine = Engine::Current();
    if (!engine) return out;
    for (size_t t = 0; t < markerTags.size(); ++t) {
        // Colours pair with tags by position; a tag beyond the end of the colour list is drawn
        // white.
        const Color colour = t < markerColors.size() ? markerColors[t] : Color{1, 1, 1, 1};
        for (GameObject* g : engine->FindAllWithTag(markerTags[t])) {
            if (!g->activeInHierarchy()) continue;
            const Vector2 p = MapPoint(g->transform().position());
            // Written as negated comparisons so that a NaN position is dropped along with points
            // off the map.
            if (!(std::abs(p.x) <= 1) || !(std::abs(p.y) <= 1)) continue;
            // On a 200-pixel square, (0.5, 0.5) falls 50 pixels right of the centre and 50 above
            // it.
            const float x = c.x + p.x * area.width / 2, y = c.y - p.y * area.height / 2;
            const float s = unit * 1.5f;
            out.push_back({{x - s / 2, y - s / 2, s, s}, colour});
        }
    }
    return out;
}

BB_REGISTER(NavigationHUD, "NavigationHUD") {
    type.State("playerCamera", &NavigationHUD::playerCamera);
    type.State("playerTransform", &NavigationHUD::playerTransform);
    type.Field("range", &NavigationHUD::range);
    type.Field("markerTags", &NavigationHUD::markerTags);
    type.Field("markerColors", &NavigationHUD::markerColors);
}

}  // namespace bb
