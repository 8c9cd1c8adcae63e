// The chase and traffic scenes: the chaser's minute and catch bar, the rams on the criminal's
// car, the traffic stop, the truck's load, the braking stretch and the burst tyre.
#include <gtest/gtest.h>

#include "combat/cardrag.h"
#include "combat/carstop.h"
#include "combat/catchplayer.h"
#include "combat/city_life.h"
#include "combat/collisionchase.h"
#include "combat/mission_test_fixture.h"
#include "combat/truckload.h"
#include "combat/tyrebrust.h"
#include "platform/packages/vehicle_ai_driver.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// A chaser with its bar and time text on the HUD, the criminal's health slider, a runaway car
// driven round a far waypoint, and the traffic components beside them.
const char* kChase = R"([
    { "id": "bar", "name": "CatchBar", "active": false, "components": [
        { "type": "Image", "fields": { "fillAmount": 0.3 } } ] },
    { "id": "time", "name": "ChaseTime", "active": false, "components": [ { "type": "Text" } ] },
    { "id": "moral", "name": "Moral", "active": false },
    { "id": "health", "name": "Health", "components": [
        { "type": "Slider", "fields": { "maxValue": 100, "value": 100 } } ] },
    { "id": "far", "name": "Far", "transform": { "position": [0, 0, 400] } },
    { "id": "button", "name": "StopButton", "active": false },
    { "id": "runaway", "name": "Runaway", "transform": { "position": [0, 0, 0] }, "components": [
        { "type": "BoxCollider", "fields": { "size": [2, 1, 4] } },
        { "type": "Rigidbody", "fields": { "useGravity": false, "mass": 1000 } },
        { "type": "VehicleController" },
        { "type": "VehicleAIDriver", "fields": { "maxSpeed": 12,
            "waypoints": [ { "ref": "far", "component": "Transform" } ] } } ] },
    { "name": "Chaser", "components": [
        { "type": "catchplayer", "fields": {
            "timeText": { "ref": "time", "component": "Text" },
            "Mask": { "ref": "bar", "component": "Image" },
            "AM": { "ref": "audio", "component": "AudioManager" },
            "progresBarr": { "ref": "bar" }, "moral": { "ref": "moral" },
            "timeeText": { "ref": "time" } } },
        { "type": "collisionchase", "fields": {
            "slid": { "ref": "health", "component": "Slider" }, "levelupp": { "ref": "gm" } } },
        { "type": "carstop", "fields": { "car": { "ref": "runaway" }, "actionbtn": { "ref": "button" } } },
        { "type": "truckload", "fields": { "car": { "ref": "runaway" } } },
        { "type": "cardrag", "fields": { "car": { "ref": "runaway" } } } ] },
    { "id": "extra", "name": "ExtraTraffic", "active": false },
    { "name": "City", "components": [ { "type": "CityLife", "fields": {
        "held": [ { "ref": "extra" } ], "cars": [ { "ref": "runaway" } ], "walkers": [] } } ] },
    { "name": "Wreck", "components": [ { "type": "tyrebrust", "fields": { "car": { "ref": "runaway", "component": "Transform" } } } ] }
])";

class ChaseTest : public MissionTest {
  protected:
    void SetUp() override { OpenWith(kChase); }
    catchplayer& chaser() { return Get<catchplayer>("Chaser"); }
    float Bar() { return Get<Image>("CatchBar").fillAmount(); }
    std::string TimeShown() { return Get<Text>("ChaseTime").text; }
};

TEST_F(ChaseTest, TheChaserShowsItsBarFullAndTheTimeWithTwoDecimals) {
    EXPECT_FALSE(Obj("HUD/PauseButton").activeSelf());
    EXPECT_TRUE(Active("CatchBar"));
    EXPECT_TRUE(Active("ChaseTime"));
    EXPECT_FLOAT_EQ(Bar(), 1);
    EXPECT_TRUE(chaser().timerIsRunning);
    chaser().timeRemaining = 12.3456f;
    Frames(1);
    EXPECT_EQ(TimeShown(), "12.35");
}

// A minute untouched: the success in the first frame that begins with no time left, the text
// reading 0.00 from the next frame on, the win sound once.
TEST_F(ChaseTest, AMinuteUntouchedWinsInTheFirstFrameWithNoTimeLeft) {
    int frames = 0;
    while (chaser().timeRemaining > 0 && frames < 5000) {
        Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 5000);
    EXPECT_TRUE(chaser().timerIsRunning) << "the frame that ran the time out only counted";
    EXPECT_EQ(Successes(), 0);
    Frames(1);
    EXPECT_FALSE(chaser().timerIsRunning);
    EXPECT_EQ(Successes(), 1);
    EXPECT_TRUE(Debug::Contains("Time has run out!"));
    EXPECT_TRUE(Active("Moral"));
    EXPECT_TRUE(Active("EventCamera"));
    Frames(1);
    EXPECT_EQ(TimeShown(), "0.00");
    Seconds(3);
    EXPECT_TRUE(Success());
    EXPECT_EQ(Played("win"), 1u);
    EXPECT_EQ(Successes(), 1);
}

// A minute that is one objective of a longer level: its end reports that objective and the
// level moves on, with a full bar for what follows and nothing of a win.
TEST_F(ChaseTest, AMinuteNamedAsAnObjectiveHandsTheLevelOn) {
    chaser().ObjectiveName = "A";
    chaser().timeRemaining = 0.5f;
    Seconds(1);
    EXPECT_FALSE(chaser().timerIsRunning);
    EXPECT_EQ(level().ObjectiveName, "B");
    EXPECT_TRUE(Active("Moral"));
    EXPECT_FLOAT_EQ(Bar(), 1);
    Seconds(3);
    EXPECT_EQ(Successes(), 0);
    EXPECT_FALSE(Success());
    EXPECT_FALSE(Active("EventCamera"));
    EXPECT_EQ(Played("win"), 0u);
}

// Five touches, by the volume or the solid body, empty the bar; the failure comes at the next
// update, once; the minute running out afterwards wins nothing.
TEST_F(ChaseTest, FiveTouchesEmptyTheBarAndLoseOnceForGood) {
    struct Touch {
        const char* tag;
        bool solid;
        float bar;  // about, after it
    };
    const Touch touches[] = {{"Player", false, 0.8f}, {"P", false, 0.8f},
                             {"Player", true, 0.6f},  {"PlayerVehicle", true, 0.6f},
                             {"Player", false, 0.4f}, {"Player", true, 0.2f},
                             {"Player", false, 0.0f}};
    for (const Touch& t : touches) {
        SCOPED_TRACE(std::string(t.tag) + (t.solid ? " hits" : " enters"));
        Collider& body = Body(t.tag);
        if (t.solid) {
            Collision hit;
            hit.collider = &body;
            chaser().OnCollisionEnter(hit);
        } else {
            chaser().OnTriggerEnter(body);
        }
        EXPECT_NEAR(Bar(), t.bar, 0.001f);
        EXPECT_EQ(Failures(), 0);
    }
    Frames(1);
    EXPECT_EQ(Failures(), 1);
    chaser().timeRemaining = 0.5f;
    Seconds(3);
    EXPECT_EQ(Failures(), 1) << "asked once, not in every frame";
    EXPECT_FALSE(chaser().timerIsRunning) << "the countdown went on to its end";
    EXPECT_EQ(Successes(), 0);
    EXPECT_FLOAT_EQ(Bar(), 0) << "no refill";
    EXPECT_FALSE(Active("Moral"));
    EXPECT_EQ(Played("win"), 0u);
    EXPECT_TRUE(Failure());
    EXPECT_FALSE(Success());
}

// The fifth ram brings the criminal to exactly 0 and wins; a sixth only moves the slider.
TEST_F(ChaseTest, TheFifthRamOnTheCriminalWinsAndASixthDoesNotAgain) {
    auto& rams = Get<collisionchase>("Chaser");
    EXPECT_EQ(rams.health, 100);
    struct Ram {
        const char* tag;
        int health;
        int successes;
    };
    const Ram hits[] = {{"criminal", 80, 0}, {"car", 80, 0},      {"criminal", 60, 0},
                        {"criminal", 40, 0}, {"criminal", 20, 0}, {"criminal", 0, 1},
                        {"criminal", -20, 1}};
    for (const Ram& r : hits) {
        SCOPED_TRACE(std::string(r.tag) + " " + std::to_string(r.health));
        rams.OnTriggerEnter(Body(r.tag));
        EXPECT_EQ(rams.health, r.health);
        EXPECT_EQ(Successes(), r.successes);
    }
    EXPECT_FLOAT_EQ(Get<Slider>("Health").value(), 0) << "the slider keeps to its range";
    EXPECT_TRUE(Debug::Contains("levelup"));
    EXPECT_TRUE(Debug::Contains("-20"));
}

TEST_F(ChaseTest, TheStopButtonComesForThePushingColliderAndStopsTheCarForGood) {
    auto& stop = Get<carstop>("Chaser");
    struct Case {
        const char* tag;
        bool enter;
        bool shown;
    };
    const Case cases[] = {
        {"Player", true, false}, {"P", true, true}, {"Player", false, true}, {"P", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.enter ? " enters" : " leaves"));
        c.enter ? stop.OnTriggerEnter(Body(c.tag)) : stop.OnTriggerExit(Body(c.tag));
        EXPECT_EQ(Active("StopButton"), c.shown);
    }
    Seconds(3);
    auto& body = Get<Rigidbody>("Runaway");
    ASSERT_GT(body.speed(), 5) << "the runaway is under way";
    stop.stopit();
    EXPECT_EQ(Successes(), 1);
    Seconds(3);
    EXPECT_LT(body.speed(), 0.1f);
    EXPECT_FALSE(Get<VehicleAIDriver>("Runaway").enabled());
    EXPECT_FALSE(Get<VehicleController>("Runaway").aiDriving);
    EXPECT_TRUE(Success());
}

// A crate off the truck: the failure screen at once, with no failure sequence, and neither the
// level's timer nor a later success puts another popup over it.
TEST_F(ChaseTest, ACrateOffTheTruckLosesAtOnceAndOnlyOnce) {
    auto& load = Get<truckload>("Chaser");
    load.OnTriggerEnter(Body("Player"));
    EXPECT_FALSE(Failure());
    load.OnTriggerEnter(Body("crate"));
    EXPECT_TRUE(Failure());
    EXPECT_TRUE(Shown("PopCanvas"));
    EXPECT_FALSE(Shown("HUD"));
    EXPECT_FLOAT_EQ(Get<Rigidbody>("Runaway").drag, 10);
    EXPECT_EQ(Failures(), 0) << "no failure sequence";
    Get<carstop>("Chaser").stopit();
    level().ObjectiveTimer = 0.1f;
    Seconds(3);
    EXPECT_EQ(Successes(), 0);
    EXPECT_EQ(Failures(), 0) << "the timer stopped with the failure";
    EXPECT_FALSE(Success());
    EXPECT_EQ(Played("lose"), 0u);
}

TEST_F(ChaseTest, TheBrakingStretchBrakesForThePlayersVehicleOnly) {
    auto& drag = Get<cardrag>("Chaser");
    for (const char* tag : {"Player", "criminal"}) drag.OnTriggerEnter(Body(tag));
    EXPECT_FLOAT_EQ(Get<Rigidbody>("Runaway").drag, 0);
    drag.OnTriggerEnter(Body("PlayerVehicle"));
    EXPECT_FLOAT_EQ(Get<Rigidbody>("Runaway").drag, 10);
}

TEST_F(ChaseTest, TheWreckSitsInItsBurstTyrePose) {
    const Quaternion pose = Obj("Wreck").transform().rotation();
    const Quaternion want = math::Euler(1.791f, 179.191f, -5.095f);
    EXPECT_NEAR(std::fabs(glm::dot(pose, want)), 1, 1e-5);
}

// The traffic sets off with play and stops with the end of the level.
TEST_F(ChaseTest, CityTrafficGoesFromOKAndStopsWhenTheLevelEnds) {
    EXPECT_TRUE(Active("ExtraTraffic")) << "OK was tapped";
    Seconds(3);
    auto& body = Get<Rigidbody>("Runaway");
    ASSERT_GT(body.speed(), 5);
    game().onFail();
    Seconds(3);
    EXPECT_TRUE(Get<CityLife>("City").stopped);
    EXPECT_LT(body.speed(), 0.1f);
}

}  // namespace
}  // namespace bb::test
