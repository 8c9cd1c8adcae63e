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
            { "name": "Far", "tag": "CP", "transform": { "position": [100, 0, 10] } } ] })");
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

TEST_F(MinimapTest, OnlyBodiesOnTheMapGetADot) {
    NavigationHUD& map = Build(0);
    const auto quads = map.Quads({100, 100, 200, 200});
    // The ground, the two parts of the view arrow, and the vehicle; the far checkpoint is off.
    ASSERT_EQ(quads.size(), 4u);
    const ScreenRect dot = quads.back().rect;
    EXPECT_NEAR(dot.x + dot.width / 2, 250, 1e-3);  // half way to the right edge
    EXPECT_NEAR(dot.y + dot.height / 2, 200, 1e-3);
    EXPECT_TRUE(map.Quads({0, 0, 0, 0}).empty());
}

}  // namespace
}  // namespace bb
