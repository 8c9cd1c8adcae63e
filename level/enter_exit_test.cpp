// The monster climbing into the small level's car and out again, as the HUD and the keyboard
// drive it: the vehicle parts are put on the fixture's car before the level starts.
#include <gtest/gtest.h>

#include <cmath>

#include "level/enter_exit_car.h"
#include "level/enter_exit_player.h"
#include "level/level_test_fixture.h"
#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/packages/vehicle_camera.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/packages/vehicle_settings.h"
#include "platform/physics/rigidbody.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class EnterExitTest : public LevelTest {
  protected:
    // The level opened with the car made drivable and the monster able to climb in. The two
    // objectives named here come first, so a report of either advances the level.
    void Rig(const std::string& first = "SitInCar", const std::string& second = "GetOutofCar") {
        Open();
        objectives().objectives[0].ObjectiveName = first;
        objectives().objectives[1].ObjectiveName = second;
        Obj("VehiclesCamera").AddComponent<VehicleCamera>();
        GameObject& car = Obj("Vehicle");
        Rigidbody& rb = car.AddComponent<Rigidbody>();
        rb.useGravity = false;
        rb.isKinematic = true;
        car.AddComponent<VehicleController>();
        car.AddComponent<EnterExitCar>();
        Obj("Monster").AddComponent<EnterExitPlayer>();
    }
    EnterExitCar& car() { return Get<EnterExitCar>("Vehicle"); }
    GameObject& monster() { return *LevelManager::instance->Player; }
    bool Inside() { return monster().parentObject() == &Obj("Vehicle") && !monster().activeSelf(); }
    // Stands the monster `gap` units behind the car's tail, facing it; the car is lifted to the
    // height the monster's look-ahead ray starts at.
    void FaceCar(float gap) {
        Transform& c = Obj("Vehicle").transform();
        const float eye = monster().transform().position().y;
        c.SetPosition({c.position().x, eye, c.position().z});
        const float tail = c.position().z - 2.2f;
        monster().transform().SetPosition({c.position().x, eye, tail - gap});
        monster().transform().SetRotation(Quaternion{1, 0, 0, 0});
    }
    void Seat() {
        Get<EnterExitPlayer>("Monster").startSitIn(&Obj("Vehicle").transform());
        Seconds(car().waitTime + 0.1);
    }
    void Press(const char* key) {
        Input::QueueKey(key, true);
        Frames(1);
        Input::QueueKey(key, false);
        Frames(1);
    }
    std::vector<FadeRequest> Fades(size_t from) {
        auto& r = hud().fader->requests;
        return {r.begin() + static_cast<long>(std::min(from, r.size())), r.end()};
    }
};

TEST_F(EnterExitTest, SitInButtonShowsOnlyWhileTheCarIsWithinReachAhead) {
    Rig();
    Play();
    struct Case {
        float gap;
        bool shown;
    } cases[] = {{1.0f, true}, {3.0f, false}, {1.5f, true}, {6.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        FaceCar(c.gap);
        Frames(3);
        FaceCar(c.gap);
        Frames(1);
        EXPECT_EQ(Active("PlayerControls/SitInCar"), c.shown);
    }
}

TEST_F(EnterExitTest, SitInButtonFadesThenSeatsTheMonsterAndReportsIt) {
    Rig();
    Play();
    FaceCar(1);
    Frames(3);
    ASSERT_TRUE(Active("PlayerControls/SitInCar"));
    const size_t before = hud().fader->requests.size();
    Tap("PlayerControls/SitInCar");
    EXPECT_EQ(Fades(before), (std::vector<FadeRequest>{{true, 1, 0}, {false, 2, 0}}));
    Seconds(0.5);
    EXPECT_FALSE(Inside());
    EXPECT_EQ(level().ObjectiveCompleted, 0);
    Seconds(0.6);
    EXPECT_TRUE(Inside());
    EXPECT_TRUE(Shown("VehicleCanvas"));
    EXPECT_FALSE(Active("PlayerControls/SitInCar"));
    EXPECT_EQ(level().getPlayerState(), PlayerState::onRide);
    EXPECT_EQ(level().ObjectiveCompleted, 1);
    EXPECT_TRUE(Get<VehicleController>("Vehicle").canControl);
    EXPECT_TRUE(Get<VehicleController>("Vehicle").engineRunning);
    EXPECT_TRUE(Active("VehiclesCamera"));
}

TEST_F(EnterExitTest, SecondGetInWithinWaitTimeIsRefused) {
    // Both objectives carry the sit-in name: a second seating would count twice.
    Rig("SitInCar", "SitInCar");
    Play();
    GameObject& car_ = Obj("Vehicle");
    car_.SendMessage("Act", Value(Ref<Object>(&monster())));
    Seconds(car().waitTime * 0.5);
    car_.SendMessage("Act", Value(Ref<Object>(&monster())));
    EXPECT_EQ(level().ObjectiveCompleted, 1);
    EXPECT_TRUE(car().temp);
    Seconds(car().waitTime);
    EXPECT_FALSE(car().temp);
    EXPECT_TRUE(car().opened);
}

TEST_F(EnterExitTest, GetOutButtonWaitsForTheCarToStand) {
    Rig();
    Play();
    Seat();
    Rigidbody& rb = Get<Rigidbody>("Vehicle");
    rb.isKinematic = false;
    struct Case {
        float speed;
        bool shown;
    } cases[] = {{0, true}, {0.05f, true}, {0.1f, false}, {2, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        rb.velocity = {0, 0, c.speed};
        Frames(1);
        rb.velocity = {0, 0, c.speed};
        Frames(1);
        EXPECT_EQ(Active("VehicleCanvas/GetOutOfCar"), c.shown);
    }
}

TEST_F(EnterExitTest, GetOutButtonPutsTheMonsterBesideTheCarFacingItsWay) {
    Rig();
    Play();
    Obj("Vehicle").transform().SetRotation(math::Euler(8, 90, 5));
    Seat();
    ASSERT_TRUE(Inside());
    const size_t fades = hud().fader->requests.size();
    Tap("VehicleCanvas/GetOutOfCar");
    EXPECT_EQ(level().getPlayerState(), PlayerState::onFoot);
    EXPECT_EQ(level().ObjectiveCompleted, 2);
    EXPECT_FALSE(Shown("VehicleCanvas"));
    EXPECT_TRUE(Shown("PlayerControls"));
    EXPECT_EQ(Fades(fades), (std::vector<FadeRequest>{{true, 1, 0}, {false, 2, 0}}));
    EXPECT_NEAR(Until([&] { return monster().activeSelf(); }, 2), 1.0, 0.05);
    ASSERT_TRUE(monster().activeSelf());
    EXPECT_EQ(monster().parentObject(), nullptr);
    const Transform& c = Obj("Vehicle").transform();
    Vector3 off = monster().transform().position() - c.position();
    off.y = 0;
    Vector3 left = -c.right();
    left.y = 0;
    EXPECT_NEAR(glm::length(off), 1.5, 0.2);
    EXPECT_GT(glm::dot(glm::normalize(off), glm::normalize(left)), 0.99f);
    const Vector3 e = monster().transform().eulerAngles();
    EXPECT_NEAR(e.y, 90, 0.5);
    EXPECT_NEAR(std::fmod(e.x + 360, 360), 0, 0.5);
    EXPECT_NEAR(std::fmod(e.z + 360, 360), 0, 0.5);
    EXPECT_FALSE(Get<VehicleController>("Vehicle").canControl);
    EXPECT_FALSE(Get<VehicleController>("Vehicle").engineRunning);
}

// The key and the HUD's buttons are two ways to do one thing: the level and the HUD must not be
// able to tell them apart.
TEST_F(EnterExitTest, KeyAndButtonsSwitchTheCanvasesAndReportAlike) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "key" : "button");
        Rig();
        Play();
        FaceCar(1);
        Frames(3);
        ASSERT_TRUE(Shown("PlayerControls"));
        if (byKey)
            Press("F");
        else
            Tap("PlayerControls/SitInCar");
        // Long enough for the sit-in's fades to clear the screen.
        Seconds(3.5);
        ASSERT_TRUE(Inside());
        EXPECT_EQ(level().getPlayerState(), PlayerState::onRide);
        EXPECT_TRUE(Shown("VehicleCanvas"));
        EXPECT_FALSE(Shown("PlayerControls"));
        ASSERT_TRUE(Active("VehicleCanvas/GetOutOfCar"));
        if (byKey)
            Press("F");
        else
            Tap("VehicleCanvas/GetOutOfCar");
        EXPECT_EQ(level().getPlayerState(), PlayerState::onFoot);
        EXPECT_EQ(level().ObjectiveCompleted, 2);
        EXPECT_FALSE(Shown("VehicleCanvas"));
        EXPECT_TRUE(Shown("PlayerControls"));
        EXPECT_FALSE(car().opened);
        Seconds(1.1);
        EXPECT_TRUE(monster().activeSelf());
    }
}

// Got in by key, out by the button: the on-foot controls come back a second before the monster
// does, and the sit-in button must not be among them.
TEST_F(EnterExitTest, GettingInByKeyLeavesNoSitInButtonBehind) {
    Rig();
    Play();
    FaceCar(1);
    Frames(3);
    ASSERT_TRUE(Active("PlayerControls/SitInCar"));
    Press("F");
    Seconds(3.5);
    ASSERT_TRUE(Inside());
    Tap("VehicleCanvas/GetOutOfCar");
    ASSERT_TRUE(Shown("PlayerControls"));
    ASSERT_FALSE(monster().activeSelf());
    EXPECT_FALSE(Active("PlayerControls/SitInCar"));
    Seconds(1.1);
    EXPECT_TRUE(monster().activeSelf());
}

TEST_F(EnterExitTest, GetOutStopsTheEngineUnlessTheSettingsKeepItAlive) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        VehicleSettings::Instance().keepEnginesAlive = keep;
        Rig();
        Play();
        Seat();
        ASSERT_TRUE(Get<VehicleController>("Vehicle").engineRunning);
        Press("F");
        EXPECT_EQ(Get<VehicleController>("Vehicle").engineRunning, keep);
        EXPECT_FALSE(Get<VehicleController>("Vehicle").canControl);
    }
}

// The hook is called by hand: the frame has no immediate-mode GUI pass yet.
TEST_F(EnterExitTest, KeyboardHintNamesTheKeyOnlyForKeyboardPlay) {
    struct Case {
        bool showGui;
        int controllerType;
        std::string key;
        std::string text;
    } cases[] = {
        {true, 0, "F", "Press ''F'' key to Get In"},
        {true, 0, "E", "Press ''E'' key to Get In"},
        {true, 1, "F", ""},
        {false, 0, "F", ""},
    };
    Rig();
    Play();
    auto& p = Get<EnterExitPlayer>("Monster");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        p.showGui = c.showGui;
        VehicleSettings::Instance().controllerType = c.controllerType;
        VehicleSettings::Instance().enterExitKey = c.key;
        p.OnGUI();
        EXPECT_EQ(p.hintText, c.text);
    }
    p.showGui = true;
    VehicleSettings::Instance().controllerType = 0;
    p.OnGUI();
    EXPECT_FLOAT_EQ(p.hintRect.x, 1280 - 1280 / 1.7f);
    EXPECT_FLOAT_EQ(p.hintRect.y, 720 - 720 / 1.2f);
    EXPECT_FLOAT_EQ(p.hintRect.width, 800);
    EXPECT_FLOAT_EQ(p.hintRect.height, 100);
}

TEST_F(EnterExitTest, LevelThatStartsRidingSeatsTheMonsterAtOnceWithoutFades) {
    Rig();
    level().PlayerStartState = PlayerState::onRide;
    Frames(1);
    EXPECT_TRUE(Inside());
    EXPECT_EQ(level().getPlayerState(), PlayerState::onRide);
    EXPECT_TRUE(Get<VehicleController>("Vehicle").canControl);
    for (const FadeRequest& f : hud().fader->requests) EXPECT_FALSE(f.cover && f.seconds == 1);
    // The sit-in report was the level's first task: the level is on its second objective.
    EXPECT_EQ(level().ObjectiveCompleted, 1);
    EXPECT_EQ(level().ObjectiveName, "GetOutofCar");
}

}  // namespace
}  // namespace bb::test
