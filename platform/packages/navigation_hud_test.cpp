// The navigation HUD's map: centred on the player transform, turned with the player camera.
#include "platform/packages/navigation_hud.h"

#include <gtest/gtest.h>

#include "tests/testkit.h"

namespace bb {
namespace {

class MinimapTest : public test::EngineTest {
  protected:
    NavigationHUD& Build(float cameraYaw) {
        Load(R"({ "scene": "T", "objects": [
            { "id": "cam", "name": "Cam", "transform": { "position": [10, 5, 10], "rotation": [30, )" +
             std::to_string(cameraYaw) + R"(, 0] }, "components": [ { "type": "Camera" } ] },
            { "name": "Map", "components": [ { "type": "NavigationHUD", "fields": { "range": 20,
                "playerCamera": { "ref": "cam", "component": "Camera" },
                "playerTransform": { "ref": "cam", "component": "Transform" } } } ] },
            { "name": "Car", "tag": "PlayerVehicle", "transform": { "position": [20, 0, 10] } },
            { "name": "Far", "tag": "CP", "transform": { "position": [100, 0, 10] } },
            { "name": "Near", "tag": "Rival", "transform": { "position": [10, 0, 0] } },
            { "name": "Gone", "tag": "Rival", "transform": { "position": [10, 0, 50] } } ] })");
        return Get<NavigationHUD>("Map");
    }
};

// Up the map is where the camera looks, whatever its pitch; distances are shares of the range.
TEST_F(MinimapTest, PointsAreSeenFromThePlayerCamera) {
    struct Case {
        float yaw;
        Vector2 car;  // the vehicle is 10 units east of the camera
    };
    for (const Case c :
         {Case{0, {0.5f, 0}}, Case{90, {0, 0.5f}}, Case{180, {-0.5f, 0}}, Case{-90, {0, -0.5f}}}) {
        SCOPED_TRACE(c.yaw);
        NavigationHUD& map = Build(c.yaw);
        const Vector2 p = map.MapPoint({20, 0, 10});
        EXPECT_NEAR(p.x, c.car.x, 1e-4);
        EXPECT_NEAR(p.y, c.car.y, 1e-4);
    }
}

// Each icon is drawn over a dark edge of its own shape: the map's quads are the ground, then
// pairs of edge and icon. The player is the arrow in the middle; the vehicle is on the map; the
// far checkpoint is the target, pinned to the rim on its side; a rival off the map is left out.
TEST_F(MinimapTest, IconsShowThePlayerTheTargetAndTheRival) {
    NavigationHUD& map = Build(0);
    const auto quads = map.Quads({100, 100, 200, 200});
    struct Icon {
        MinimapIcon icon;
        float x, y;
    };
    const float rim = 200 + (1 - 4 * (200.0f / 30) / 200) * 100;
    const Icon want[] = {
        {MinimapIcon::Arrow, 200, 200},    // the player, at the centre
        {MinimapIcon::Rounded, 250, 200},  // the car, half way to the right edge
        {MinimapIcon::Star, rim, 200},     // the checkpoint, on the right rim
        {MinimapIcon::Disc, 200, 250},     // the near rival, behind
    };
    ASSERT_EQ(quads.size(), 1 + 2 * std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const MinimapQuad& edge = quads[1 + 2 * i];
        const MinimapQuad& icon = quads[2 + 2 * i];
        EXPECT_EQ(icon.icon, want[i].icon);
        EXPECT_EQ(edge.icon, want[i].icon);
        EXPECT_GT(edge.rect.width, icon.rect.width);
        EXPECT_NEAR(icon.rect.x + icon.rect.width / 2, want[i].x, 1e-3);
        EXPECT_NEAR(icon.rect.y + icon.rect.height / 2, want[i].y, 1e-3);
        EXPECT_GE(icon.rect.x, 100);
        EXPECT_LE(icon.rect.x + icon.rect.width, 300);
    }
    EXPECT_TRUE(map.Quads({0, 0, 0, 0}).empty());
}

}  // namespace
}  // namespace bb
