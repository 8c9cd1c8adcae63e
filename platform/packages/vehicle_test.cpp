// The vehicle stand-in on a floating car (no gravity, no ground, so only its own forces move
// it): who may drive it, which controls steer it in each mode, the AI driver and its stop, the
// chase camera's views and the dashboard.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/input.h"
#include "platform/packages/engine_sound.h"
#include "platform/packages/vehicle_ai_driver.h"
#include "platform/packages/vehicle_camera.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/packages/vehicle_dashboard.h"
#include "platform/packages/vehicle_settings.h"
#include "platform/physics/rigidbody.h"
#include "tests/testkit.h"

namespace bb::test {
namespace {

class VehicleTest : public EngineTest {
  protected:
    // `extra` is spliced in after the controller in the car's component list, so it must begin
    // with a comma. W1 stands 50 units from the car, 30 to the side and 40 ahead, and serves as
    // the AI driver's waypoint.
    void LoadCar(const std::string& extra = "") {
        Load(R"({ "scene": "T", "objects": [
            { "name": "Car", "components": [
                { "type": "BoxCollider", "fields": { "size": [2, 1, 4] } },
                { "type": "Rigidbody", "fields": { "useGravity": false, "mass": 1000 } },
                { "type": "VehicleController" } )" +
             extra + R"( ] },
            { "name": "W1", "transform": { "position": [30, 0, 40] } },
            { "name": "Cam", "components": [ { "type": "VehicleCamera" } ] },
            { "name": "Dash", "components": [ { "type": "VehicleDashboard" } ] }
        ] })");
        Frames(1);
    }
    VehicleController& car() { return Get<VehicleController>("Car"); }
    // Signed speed along the nose: a negative value means the car is backing up.
    float Along() {
        return glm::dot(Get<Rigidbody>("Car").velocity, Obj("Car").transform().forward());
    }
};

// The first row shows the car moving; each later row takes away one condition, so a failure points
// at the check that was missed.
TEST_F(VehicleTest, ThrottleMovesTheCarOnlyWhileItIsControlledWithTheEngineOn) {
    struct Case {
        bool canControl, engine, enabled, moves;
    } cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.canControl) + std::to_string(c.engine) +
                     std::to_string(c.enabled));
        // Loading afresh for each row keeps the speed gained in one case out of the next.
        LoadCar();
        car().canControl = c.canControl;
        car().engineRunning = c.engine;
        car().SetEnabled(c.enabled);
        // The gas is held in all the cases, so a car that stays put was stopped by its state and
        // not by missing input.
        car().GasDown();
        Frames(30);
        // At 8 m/s² the car passes 1 m/s after an eighth of a second.
        EXPECT_EQ(Along() > 1, c.moves) << Along();
        EXPECT_EQ(car().speed(), Get<Rigidbody>("Car").speed());
    }
}

TEST_F(VehicleTest, KeysAndBrakePedalDriveForwardAndBack) {
    LoadCar();
    car().canControl = true;
    car().StartEngine();
    Input::QueueKey("W", true);
    Frames(30);
    Input::QueueKey("W", false);
    const float forward = Along();
    EXPECT_GT(forward, 1);
    car().BrakeDown();
    // Ten frames are enough to see the car slow down. The 120 that follow let it stop and then
    // build up reverse speed, with the brake held throughout.
    Frames(10);
    EXPECT_LT(Along(), forward);
    Frames(120);
    EXPECT_LT(Along(), 0) << "a standing car backs up on the brake";
}

TEST_F(VehicleTest, SteeringFollowsTheModeTheSettingsChose) {
    struct Case {
        const char* mode;
        bool tilt, wheel;
        float tiltValue, wheelValue;
        bool leftHeld;
        float steer;
    } cases[] = {
        {"buttons", false, false, 0.7f, 0.3f, true, -1},
        {"tilt", true, false, 0.7f, 0.3f, true, 0.7f},
        {"wheel", false, true, 0.7f, 0.3f, true, 0.3f},
        {"tilt wins over wheel", true, true, -0.5f, 0.3f, false, -0.5f},
    };
    LoadCar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        VehicleSettings& s = VehicleSettings::Instance();
        s.steerByTilt = c.tilt;
        s.steeringWheel = c.wheel;
        s.tilt = c.tiltValue;
        s.wheel = c.wheelValue;
        car().leftHeld = c.leftHeld;
        car().ReadInput();
        EXPECT_FLOAT_EQ(car().steer, c.steer);
    }
}

// The same key held for the same time: the buttons' mode turns at full lock at once, tilting
// leans into the turn and levels out after the key is let go, the wheel's mode leaves steering
// to the wheel.
TEST_F(VehicleTest, TheSteeringKeysActAsTheModesControl) {
    struct Case {
        const char* mode;
        bool tilt, wheel;
        float at0_2s, at0_6s, released0_2s;
    } cases[] = {
        {"buttons", false, false, 1, 1, 0},
        {"tilt", true, false, 0.5f, 1, 0.5f},
        {"wheel", false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        LoadCar();
        car().canControl = true;
        car().StartEngine();
        VehicleSettings& s = VehicleSettings::Instance();
        s.steerByTilt = c.tilt;
        s.steeringWheel = c.wheel;
        Input::QueueKey("D", true);
        Frames(12);
        EXPECT_NEAR(car().steer, c.at0_2s, 0.06f);
        Frames(24);
        EXPECT_NEAR(car().steer, c.at0_6s, 0.06f);
        Input::QueueKey("D", false);
        Frames(12);
        EXPECT_NEAR(car().steer, c.released0_2s, 0.06f);
    }
}

// If the steering test ran earlier in the same process it left tilt switched on, so this passes
// only when the settings were reset in between.
TEST_F(VehicleTest, SettingsStartWithTheKeyboardDefaults) {
    const VehicleSettings& s = VehicleSettings::Instance();
    EXPECT_EQ(s.enterExitKey, "F");
    EXPECT_FALSE(s.keepEnginesAlive);
    EXPECT_EQ(s.controllerType, 0);
    EXPECT_FALSE(s.steerByTilt);
    EXPECT_FALSE(s.steeringWheel);
}

TEST_F(VehicleTest, AIDriverHeadsForItsWaypointAndStopsDrivingWhenStopped) {
    LoadCar(R"(, { "type": "VehicleAIDriver", "fields": { "maxSpeed": 6 } })");
    auto& ai = Get<VehicleAIDriver>("Car");
    ai.waypoints.push_back(&Obj("W1").transform());
    Frames(180);
    EXPECT_GT(car().speed(), 3);
    // The limit is 6; the bound of 9 leaves room for some overshoot.
    EXPECT_LT(car().speed(), 9) << "the maximum speed holds";
    const Vector3 to =
        glm::normalize(Obj("W1").transform().position() - Obj("Car").transform().position());
    // A car still facing straight ahead at the start would score 40 / 50 = 0.8, and driving
    // straight on would lower that, so it must have turned towards W1.
    EXPECT_GT(glm::dot(Obj("Car").transform().forward(), to), 0.8f);

    // A traffic stop: no more speed, the driver and the controller switched off.
    ai.maxSpeed = 0;
    ai.SetEnabled(false);
    car().SetEnabled(false);
    Frames(2);
    // With no ground to slow it the car may coast on, so the test compares against the speed it
    // had after the stop and asks for no gain, not for standstill.
    const float rolling = car().speed();
    Frames(60);
    EXPECT_LE(car().speed(), rolling + 1e-3f);
    EXPECT_FALSE(car().aiDriving);
}

// A hunter follows its quarry when the quarry moves away to the other side.
TEST_F(VehicleTest, AIDriverHuntsAMovingTarget) {
    LoadCar(R"(, { "type": "VehicleAIDriver", "fields": { "maxSpeed": 8 } })");
    auto& ai = Get<VehicleAIDriver>("Car");
    ai.waypoints.push_back(&Obj("W1").transform());  // ignored while it hunts
    ai.target = &Obj("Cam").transform();
    // The camera object doubles as the quarry. No vehicle is set on it, so its own LateUpdate
    // leaves the position to the test.
    Transform& quarry = Obj("Cam").transform();
    quarry.SetPosition({-20, 0, 25});
    Frames(240);
    // The quarry starts about 32 units from the car, so coming within 12 takes a real chase.
    const float before = glm::length(quarry.position() - Obj("Car").transform().position());
    EXPECT_LT(before, 12);
    // The new spot is set relative to wherever the car is now, about 27 units off, which forces a
    // second chase.
    quarry.SetPosition(Obj("Car").transform().position() + Vector3{25, 0, -10});
    Frames(300);
    EXPECT_LT(glm::length(quarry.position() - Obj("Car").transform().position()), 12);
    // The waypoint list was not advanced during the hunt.
    EXPECT_EQ(ai.currentWaypoint, 0);
}

// A waypoint alone must not make the driver hold the car: with a top speed of 0 it leaves
// aiDriving off and the car at rest.
TEST_F(VehicleTest, AIDriverWithNoSpeedLeftHandsTheCarBack) {
    LoadCar(R"(, { "type": "VehicleAIDriver", "fields": { "maxSpeed": 0 } })");
    Get<VehicleAIDriver>("Car").waypoints.push_back(&Obj("W1").transform());
    Frames(60);
    EXPECT_FALSE(car().aiDriving);
    EXPECT_LT(car().speed(), 0.01f);
}

TEST_F(VehicleTest, ChaseCameraOpensOnTheFirstViewAndEasesAfterTheCar) {
    LoadCar();
    auto& cam = Get<VehicleCamera>("Cam");
    // Starts beyond the last view: 10 steps to 11, which wraps to 0.
    cam.cameraSwitchView = 10;
    cam.ChangeCamera();
    EXPECT_EQ(cam.cameraSwitchView, 0);
    cam.ChangeCamera();
    cam.ChangeCamera();
    cam.ChangeCamera();
    EXPECT_EQ(cam.cameraSwitchView, 0) << "three views, then round again";

    cam.SetPlayerVehicle(&Obj("Car"));
    Frames(1);
    // The first frame after a new vehicle snaps, so the tolerance is tight. The smaller z means
    // that the camera sits behind a car facing along +z.
    EXPECT_LT(glm::length(Obj("Cam").transform().position() - cam.ViewPosition()), 1e-3f);
    EXPECT_LT(Obj("Cam").transform().position().z, Obj("Car").transform().position().z);
    // The car jumps ahead: the camera closes in over several frames, not at once.
    Obj("Car").transform().SetPosition({0, 0, 20});
    Frames(1);
    const float gap = glm::length(Obj("Cam").transform().position() - cam.ViewPosition());
    EXPECT_GT(gap, 5);
    EXPECT_LT(gap, 20);
    // At smoothness 5 a gap of 20 shrinks to 0.1 in about ln(200) / 5 = 1.06 seconds.
    Frames(180);
    EXPECT_LT(glm::length(Obj("Cam").transform().position() - cam.ViewPosition()), 0.1f);
}

// The chase camera rests 7 m behind and 3.2 m above the car; a wall 4 m behind it (near face at
// z = -3.5) or a tree crown over the way must keep it on the car's side, whether it starts there or
// eases in; a wall off to the side leaves it alone, and with the way clear it goes back out.
TEST_F(VehicleTest, ChaseCameraBehindAWallIsPulledInFrontOfIt) {
    struct Case {
        const char* what;
        const char* obstacle;
        float maxBack;
    };
    const Case cases[] = {
        {"wall behind", R"("position": [0, 3, -4] }, "components": [ { "type": "BoxCollider",
            "fields": { "size": [20, 8, 1] } } ])",
         3.5f},
        {"wall to the side", R"("position": [10, 3, -4] }, "components": [ { "type": "BoxCollider",
            "fields": { "size": [4, 8, 1] } } ])",
         7.01f},
        {"tree crown", R"("position": [0, 3.5, -4] }, "components": [ { "type": "SphereCollider",
            "fields": { "radius": 1.5 } } ])",
         4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(std::string(R"({ "scene": "Wall", "objects": [
          { "name": "Car", "components": [ { "type": "BoxCollider", "fields": { "size": [2, 1, 4] } } ] },
          { "name": "Obstacle", "transform": { )") +
             c.obstacle + R"( },
          { "name": "Cam", "components": [ { "type": "VehicleCamera" }, { "type": "Camera" } ] } ] })");
        auto& cam = Get<VehicleCamera>("Cam");
        cam.SetPlayerVehicle(&Obj("Car"));
        Transform& at = Obj("Cam").transform();
        Frames(1);
        EXPECT_GT(at.position().z, -c.maxBack) << "placed at the start";
        Frames(120);
        EXPECT_GT(at.position().z, -c.maxBack) << "after settling";
        EXPECT_GT(at.position().y, 1.0f) << "above the car, not in the ground";
        Destroy(Obj("Obstacle"));
        Frames(240);
        EXPECT_NEAR(at.position().z, -7, 0.05f) << "back out with the way clear";
    }
}

TEST_F(VehicleTest, DashboardShowsTheAttachedCarsSpeed) {
    LoadCar();
    auto& dash = Get<VehicleDashboard>("Dash");
    // Set on the body directly, so the reading does not depend on how the car accelerates: 10 *
    // 3.6 = 36.
    Get<Rigidbody>("Car").velocity = {0, 0, 10};
    Frames(1);
    EXPECT_EQ(dash.shownSpeed, 0) << "nothing attached yet";
    dash.AttachVehicle(&car());
    Frames(1);
    EXPECT_EQ(dash.shownSpeed, 36);
}

// The engine note climbs through its three loops with speed and keeps the one playing until the
// speed is a metre a second past a border, either way.
TEST(EngineSoundBands, FollowTheSpeedWithSomeHold) {
    EngineSound e;  // borders at 7 and 16 m/s
    struct Case {
        float speed;
        int current, band;
    };
    // A current band of -1 uses the plain borders, where 7 and 16 already belong to the higher
    // band. From band 0 the speed must pass 8 to climb, so 7.5 stays and 8.1 moves; from band 1 it
    // must fall below 6 to drop, so 6.5 stays and 5.9 moves.
    const Case cases[] = {
        {0, -1, 0},    {6.9f, -1, 0}, {7, -1, 1},   {16, -1, 2},   {7.5f, 0, 0},
        {8.1f, 0, 1},  {6.5f, 1, 1},  {5.9f, 1, 0}, {16.5f, 1, 1}, {17.1f, 1, 2},
        {15.5f, 2, 2}, {14.9f, 2, 1}, {-20, 0, 2},  // backing up fast is loud too
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.BandFor(c.speed, c.current), c.band) << c.speed << " from " << c.current;
}

}  // namespace
}  // namespace bb::test
