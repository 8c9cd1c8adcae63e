#pragma once
// Our stand-in for the navigation HUD package: a minimap on the HUD. It is told which camera
// the player looks through and which transform stands for the player (the level points both at
// the on-foot camera rig, the vehicle at its driving camera); the map is centred on that
// transform, turned so that the camera's view points up. The player is the arrow at its centre,
// pointing the way the view looks; the bodies of a few tags show as icons of their own (the
// player's car, the armed checkpoint as a star, the rival as a disc). The target stays pinned to
// the rim while it is off the map, so the map always says which way to go. The window draws it
// over the UI at the rectangle of its own object, while that object is shown.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_tree.h"

namespace bb {

// How an icon is cut; the window draws each with the matching outline.
enum class MinimapIcon { Square, Rounded, Disc, Star, Arrow };

struct MinimapQuad {
    ScreenRect rect;
    Color color;
    MinimapIcon icon = MinimapIcon::Square;
};

class NavigationHUD : public Behaviour {
  public:
    Ref<Camera> playerCamera;
    Ref<Transform> playerTransform;
    float range = 80;  // world units from the centre to the map's edge
    std::vector<std::string> markerTags{"PlayerVehicle", "CP", "Rival"};
    std::vector<Color> markerColors{{0.3f, 0.6f, 1, 1}, {1, 0.85f, 0.2f, 1}, {1, 0.25f, 0.2f, 1}};
    std::vector<MinimapIcon> markerIcons{MinimapIcon::Rounded, MinimapIcon::Star,
                                         MinimapIcon::Disc};
    // The tag whose bodies stay on the rim when they are off the map.
    std::string targetTag = "CP";

    // Where a world point falls on the map: (-1, -1) bottom left to (1, 1) top right, y along
    // the camera's view. Outside that square the point is off the map.
    Vector2 MapPoint(const Vector3& world) const;
    // What the window draws inside `area` (screen pixels): the map's ground, the player's arrow
    // at the centre, then one icon per tagged body on the map (each icon over a dark edge of its
    // own shape, so it reads on any ground).
    std::vector<MinimapQuad> Quads(const ScreenRect& area) const;

    void OnEnable() override;
    void OnDisable() override;
    static std::vector<NavigationHUD*> Live();
};

}  // namespace bb
