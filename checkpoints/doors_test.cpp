// The garage door by body and player state, the main door's pending closes, the race's start
// and its finish.
#include <gmock/gmock.h>

#include "checkpoints/garage_door_controller.h"
#include "checkpoints/main_door.h"
#include "checkpoints/race_countdown.h"
#include "checkpoints/race_destination.h"
#include "level/level_test_fixture.h"
#include "platform/core/json.h"
#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class DoorTest : public LevelTest {
  protected:
    void SetUp() override {
        Open();
        Play();
        Debug::Clear();
    }
    // A door whose controller knows the one parameter the door component drives.
    static Animator& Door(GameObject& g, const std::string& parameter) {
        auto& a = g.AddComponent<Animator>();
        a.controller = AnimatorController::FromJson(
            Json::parse(R"({"parameters": [{"name": ")" + parameter +
                        R"(", "type": "int"}], "layers": [{"states": [{"name": "Closed"}]}]})"));
        return a;
    }
    Collider& Monster() { return Get<CharacterController>("Monster"); }
    Collider& Vehicle() { return Get<BoxCollider>("Vehicle"); }
    static long Logged(const std::string& line) {
        auto t = Debug::Texts();
        return std::count(t.begin(), t.end(), line);
    }
};

class GarageTest : public DoorTest {
  protected:
    void SetUp() override {
        DoorTest::SetUp();
        auto door = GameObject::Create("GarageDoor");
        anim = &Door(*door, "door");
        auto volume = GameObject::Create("GarageVolume");
        garage = &volume->AddComponent<GarageDoorController>();
        garage->GarageDoor = &door->transform();
        Frames(1);
    }
    int DoorValue() { return anim->GetInteger("door"); }
    Animator* anim = nullptr;
    GarageDoorController* garage = nullptr;
};

struct GarageCase {
    const char* name;
    bool vehicle;       // the body is the vehicle, else the monster
    PlayerState state;  // the player's state while it passes
    bool opens;
};

class GarageBodyTest : public GarageTest, public ::testing::WithParamInterface<GarageCase> {};

// The door opens for the monster on foot and the driven vehicle only, and closes when that
// body leaves; each change is written once.
TEST_P(GarageBodyTest, OpensForTheRightBodyInTheRightState) {
    const GarageCase& c = GetParam();
    level().SetPlayerState(c.state);
    Collider& body = c.vehicle ? Vehicle() : Monster();
    garage->OnTriggerEnter(body);
    EXPECT_EQ(DoorValue(), c.opens ? 1 : 0);
    garage->OnTriggerEnter(body);
    EXPECT_EQ(Logged("enter"), c.opens ? 1 : 0);
    garage->OnTriggerStay(body);
    EXPECT_EQ(Logged("stay"), c.opens ? 1 : 0);
    garage->OnTriggerExit(body);
    EXPECT_EQ(DoorValue(), 0);
    garage->OnTriggerExit(body);
    EXPECT_EQ(Logged("exit"), c.opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, GarageBodyTest,
    ::testing::Values(GarageCase{"MonsterOnFoot", false, PlayerState::onFoot, true},
                      GarageCase{"MonsterWhileDriving", false, PlayerState::onRide, false},
                      GarageCase{"DrivenVehicle", true, PlayerState::onRide, true},
                      GarageCase{"ParkedVehicle", true, PlayerState::onFoot, false}),
    [](const ::testing::TestParamInfo<GarageCase>& p) { return std::string(p.param.name); });

// Getting out inside the volume: the parked vehicle pushed out later leaves the door open;
// the monster walking out closes it.
TEST_F(GarageTest, GettingOutInsideKeepsTheDoorForTheMonster) {
    level().SetPlayerState(PlayerState::onRide);
    garage->OnTriggerEnter(Vehicle());
    ASSERT_EQ(DoorValue(), 1);
    level().SetPlayerState(PlayerState::onFoot);
    garage->OnTriggerEnter(Monster());
    garage->OnTriggerExit(Vehicle());
    EXPECT_EQ(DoorValue(), 1);
    garage->OnTriggerExit(Monster());
    EXPECT_EQ(DoorValue(), 0);
}

class MainDoorTest : public DoorTest {
  protected:
    void SetUp() override {
        DoorTest::SetUp();
        auto door = GameObject::Create("MainDoor");
        anim = &Door(*door, "MainDoor");
        // The volume is a child of the door, as the designers build it.
        auto volume = GameObject::Create("Volume", &door->transform());
        mainDoor = &volume->AddComponent<MainDoor>();
        mainDoor->value = 2;
        Frames(1);
    }
    int DoorValue() { return anim->GetInteger("MainDoor"); }
    Animator* anim = nullptr;
    MainDoor* mainDoor = nullptr;
};

// Anything opens it; a close pending from an earlier leaver shuts it on a body still inside.
TEST_F(MainDoorTest, PendingCloseShutsTheDoorOnALaterEntry) {
    mainDoor->OnTriggerEnter(Vehicle());
    EXPECT_EQ(DoorValue(), 2);
    mainDoor->OnTriggerExit(Vehicle());
    Seconds(1);
    mainDoor->OnTriggerEnter(Monster());
    EXPECT_EQ(DoorValue(), 2);
    Seconds(1.9);
    EXPECT_EQ(DoorValue(), 2);
    Seconds(0.2);
    EXPECT_EQ(DoorValue(), 0);
}

// Two leavers a second apart: the door is shut 3 s after the first.
TEST_F(MainDoorTest, ClosesThreeSecondsAfterTheFirstLeaver) {
    mainDoor->OnTriggerEnter(Vehicle());
    mainDoor->OnTriggerEnter(Monster());
    mainDoor->OnTriggerExit(Vehicle());
    Seconds(1);
    mainDoor->OnTriggerExit(Monster());
    Seconds(1.9);
    EXPECT_EQ(DoorValue(), 2);
    Seconds(0.2);
    EXPECT_EQ(DoorValue(), 0);
}

// Only the rival reaching the finish loses the level; every arrival is written by name.
TEST_F(DoorTest, RivalAtTheFinishFailsTheLevel) {
    auto finish = GameObject::Create("Finish");
    auto& race = finish->AddComponent<RaceDestination>();
    auto rival = GameObject::Create("RivalCar");
    rival->SetTag("Rival");
    auto& rivalBody = rival->AddComponent<BoxCollider>();
    Frames(1);

    race.OnTriggerEnter(Monster());
    EXPECT_EQ(Logged(Monster().gameObject().name()), 1);
    Seconds(1);
    EXPECT_FALSE(Active("PopCanvas/LevelFailPopup")) << "the monster must not lose the race";

    race.OnTriggerEnter(rivalBody);
    EXPECT_EQ(Logged("RivalCar"), 1);
    EXPECT_TRUE(Until([&] { return Active("PopCanvas/LevelFailPopup"); }, 10) < 10);
}

// 3, 2, 1, GO! a second apart; the rival sets off at GO and not before, whatever further taps
// on OK ask. Then the place follows who is nearer the finish, and it all goes with the level.
TEST_F(DoorTest, TheRaceCountsDownBeforeTheRivalLeaves) {
    auto make = [](const char* name, Vector3 at) {
        auto g = GameObject::Create(name);
        g->transform().SetPosition(at);
        return g;
    };
    auto rivalCar = make("RivalCar", {-4, 0, 0});
    rivalCar->AddComponent<VehicleController>();
    auto& driver = rivalCar->AddComponent<VehicleAIDriver>();
    driver.SetEnabled(false);
    auto mine = make("MyCar", {4, 0, 0});
    auto line = make("Line", {0, 0, 100});
    auto hud = make("RaceHUD", {0, 0, 0});
    auto& count = make("Count", {})->AddComponent<Text>();
    auto& place = make("Place", {})->AddComponent<Text>();
    auto& race = hud->AddComponent<RaceCountdown>();
    race.rival = &driver;
    race.playerCar = &mine->transform();
    race.finish = &line->transform();
    race.countText = &count;
    race.placeText = &place;
    Frames(1);

    // Every level's OK asks; a race whose level is not the one playing stays put.
    hud->SetActive(false);
    race.Begin();
    hud->SetActive(true);
    Seconds(4);
    EXPECT_FALSE(driver.enabled());
    EXPECT_EQ(count.text, "");

    race.Begin();
    struct Step {
        double at;  // seconds after Begin
        const char* shown;
        bool rivalOff;
    };
    double now = 0;
    for (Step s : {Step{0.1, "3", false}, Step{1.1, "2", false}, Step{2.1, "1", false},
                   Step{2.9, "1", false}, Step{3.1, "GO!", true}, Step{4.2, "", true}}) {
        Seconds(s.at - now);
        now = s.at;
        race.Begin();  // taps while counting change nothing
        EXPECT_EQ(count.text, s.shown) << s.at;
        EXPECT_EQ(driver.enabled(), s.rivalOff) << s.at;
    }
    EXPECT_EQ(place.text, "1st");
    rivalCar->transform().SetPosition({0, 0, 50});
    Frames(1);
    EXPECT_EQ(place.text, "2nd");
    GameManager::Instance->onFail();
    Frames(1);
    EXPECT_EQ(place.text, "") << "no place over the popup";
}

}  // namespace
}  // namespace bb::test
