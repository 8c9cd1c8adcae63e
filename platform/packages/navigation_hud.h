#pragma once
// Our stand-in for the navigation HUD package: a minimap on the HUD. It is told which camera
// the player looks through and which transform stands for the player (the level points both at
// the on-foot camera rig, the vehicle at its driving camera); the map is centred on that
// transform, turned so that the camera's view points up, and shows the bodies of a few tags
// as coloured dots. The window draws it over the UI at the rectangle of its own object, while
// that object is shown.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_tree.h"

namespace bb {

struct MinimapQuad {
    ScreenRect rect;
    Color color;
};

class NavigationHUD : public Behaviour {
  public:
    Ref<Camera> playerCamera;
    Ref<Transform> playerTransform;
    float range = 80;  // world units from the centre to the map's edge
    std::vector<std::string> markerTags{"Player", "PlayerVehicle", "CP"};
    std::vector<Color> markerColors{{1, 0.85f, 0.2f, 1}, {0.3f, 0.6f, 1, 1}, {0.3f, 1, 0.4f, 1}};

    // Where a world point falls on the map: (-1, -1) bottom left to (1, 1) top right, y along
    // the camera's view. Outside that square the point is off the map.
    Vector2 MapPoint(const Vector3& world) const;
    // What the window draws inside `area` (screen pixels): the map's ground, the view arrow at
    // the centre, then one dot per tagged body on the map.
    std::vector<MinimapQuad> Quads(const ScreenRect& area) const;

    void OnEnable() override;
    void OnDisable() override;
    static std::vector<NavigationHUD*> Live();
};

}  // namespace bb
