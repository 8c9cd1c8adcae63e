// The game's own level scene with its drivable car: level 2 opens on foot with "SitInCar" as
// its first objective, so the monster walks up to the car, climbs in through the HUD's button
// and out again.
#include <gtest/gtest.h>

#include "level/enter_exit_car.h"
#include "level/level_test_fixture.h"
#include "platform/packages/navigation_hud.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/packages/vehicle_settings.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_tree.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class EnterExitSceneTest : public LevelTest {
  protected:
    EnterExitSceneTest() {
        scenes.reset();
        scenes =
            std::make_unique<SceneManager>(*engine, std::string(BB_SOURCE_DIR) + "/assets", true);
    }
    LevelManager& current() { return *LevelManager::instance; }
    GameObject& monster() { return *current().Player; }
};

TEST_F(EnterExitSceneTest, MonsterClimbsIntoTheLevelsCarAndOutAgain) {
    PlayerPrefs::SetInt("openlevel", 12);
    PlayerPrefs::SetInt("key", 2);
    Open();
    Play();
    ASSERT_EQ(current().ObjectiveName, "SitInCar");
    GameObject& car = Obj("Vehicle");
    Seconds(0.5);  // the car settles on the ground
    const Vector3 at = car.transform().position();
    const float y = monster().transform().position().y;

    // Far behind the car the button stays away; a step short of its tail it shows.
    monster().transform().SetPosition({at.x, y, at.z - 2.2f - 5});
    monster().transform().SetRotation(Quaternion{1, 0, 0, 0});
    Frames(3);
    EXPECT_FALSE(Active("PlayerControls/SitInCar"));
    monster().transform().SetPosition({at.x, y, at.z - 2.2f - 1.6f});
    monster().transform().SetRotation(Quaternion{1, 0, 0, 0});
    Frames(3);
    ASSERT_TRUE(Active("PlayerControls/SitInCar"));

    Tap("PlayerControls/SitInCar");
    Seconds(1.1);
    EXPECT_EQ(monster().parentObject(), &car);
    EXPECT_FALSE(monster().activeSelf());
    EXPECT_EQ(current().getPlayerState(), PlayerState::onRide);
    EXPECT_EQ(current().ObjectiveCompleted, 1);
    EXPECT_TRUE(Shown("VehicleCanvas"));
    EXPECT_TRUE(Active("VehiclesCamera"));
    EXPECT_TRUE(Active("VehicleCanvas/Driving")) << "the dashboard is shown while driving";
    EXPECT_TRUE(Get<VehicleController>("Vehicle").canControl);
    EXPECT_FALSE(Active("Vehicle/FreeSign")) << "an occupied car shows no free sign";
    EXPECT_TRUE(Active("Vehicle/Driver"));
    EXPECT_FALSE(Active("PlayerCamera")) << "the on-foot camera goes with the monster's body";
    auto& map = Get<NavigationHUD>("HUD/Minimap");
    EXPECT_EQ(map.playerCamera.get(), &Get<Camera>("VehiclesCamera"));

    // The on-screen gas pedal drives off; the get-out button waits until the car stands again.
    const Vector2 gas = ui::RectOf(Obj("VehicleCanvas/Gas")).center();
    events->PointerDown(gas.x, gas.y);
    Seconds(1);
    EXPECT_GT(Get<VehicleController>("Vehicle").speed(), 1);
    EXPECT_FALSE(Active("VehicleCanvas/GetOutOfCar"));
    events->PointerUp(gas.x, gas.y);
    const Vector2 brake = ui::RectOf(Obj("VehicleCanvas/Brake")).center();
    events->PointerDown(brake.x, brake.y);
    Until([&] { return Get<VehicleController>("Vehicle").speed() < 0.3f; }, 10);
    events->PointerUp(brake.x, brake.y);
    Until([&] { return Get<VehicleController>("Vehicle").speed() < 0.1f; }, 20);
    Frames(1);
    ASSERT_TRUE(Active("VehicleCanvas/GetOutOfCar"));
    Tap("VehicleCanvas/GetOutOfCar");
    EXPECT_EQ(current().getPlayerState(), PlayerState::onFoot);
    Seconds(1.1);
    EXPECT_TRUE(monster().activeSelf());
    EXPECT_EQ(monster().parentObject(), nullptr);
    EXPECT_FALSE(Active("VehiclesCamera"));
    EXPECT_FALSE(Active("VehicleCanvas/Driving"));
    EXPECT_TRUE(Active("Vehicle/FreeSign"));
    EXPECT_TRUE(Active("PlayerCamera"));
    EXPECT_EQ(map.playerCamera.get(), &Get<Camera>("PlayerCamera"));
    EXPECT_EQ(map.playerTransform.get(), &Obj("PlayerCamera").transform());
    EXPECT_FALSE(Active("Vehicle/Driver"));
}

}  // namespace
}  // namespace bb::test
