// The locked door with and without the key, the doors that shut, the lift's steady run and the
// tap task's slider.
#include <gmock/gmock.h>

#include "platform/ui/slider.h"
#include "props/doorclose.h"
#include "props/elevator.h"
#include "props/keypick.h"
#include "props/levelthingsworking.h"
#include "props/lockeddoor.h"
#include "props/props_test_fixture.h"

namespace bb::test {
namespace {

struct LockCase {
    const char* name;
    bool carryingKey;
    bool monster;      // else a stranger enters
    bool doorCurrent;  // the door's objective is the current one
};

class LockedDoorTest : public PropsTest, public ::testing::WithParamInterface<LockCase> {};

// The hand button comes only for the monster with the key in hand; the press opens the door,
// uses the key and lets the spear appear whichever objective is current, and counts only its
// own objective.
TEST_P(LockedDoorTest, OffersTheHandOnlyWithTheKeyAndOpensEitherWay) {
    const LockCase& c = GetParam();
    OpenWith(c.doorCurrent ? std::vector<std::string>{"2", "3"}
                           : std::vector<std::string>{"1", "2"});
    inventory& inv = MakeInventory();
    Animator& anim = Door("Door");
    auto& d = Thing("LockVolume")->AddComponent<lockeddoor>();
    d.doorToOpen = &anim.gameObject();
    d.hand = &Btn("Hand");
    d.hand->gameObject().SetActive(false);
    d.keypanelbtn = inv.Key1btn;
    d.keypanelbtn->interactable = true;
    d.dooropensound = Thing("DoorSound", false);
    d.key1 = Thing("KeyInHand", c.carryingKey);
    d.ObjectiveName = "2";
    Frames(1);
    ASSERT_FALSE(inv.spear->activeSelf());

    d.OnTriggerEnter(c.monster ? Monster() : Stranger());
    EXPECT_EQ(d.hand->gameObject().activeSelf(), c.carryingKey && c.monster);

    d.actionbtndoor();
    EXPECT_TRUE(inv.spear->activeSelf());
    EXPECT_TRUE(anim.GetBool("close"));
    EXPECT_FALSE(d.hand->gameObject().activeSelf());
    EXPECT_FALSE(d.keypanelbtn->interactable);
    EXPECT_FALSE(d.key1->activeSelf());
    EXPECT_EQ(Current(), c.doorCurrent ? "3" : "1");
    EXPECT_TRUE(d.dooropensound->activeSelf());
    Seconds(4.9);
    EXPECT_TRUE(d.dooropensound->activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(d.dooropensound->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedDoorTest,
                         ::testing::Values(LockCase{"KeyAndDoorCurrent", true, true, true},
                                           LockCase{"KeyOtherObjective", true, true, false},
                                           LockCase{"NoKey", false, true, true},
                                           LockCase{"StrangerWithKey", true, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The key's button and the closing door answer the monster and nobody else.
TEST_F(PropsTest, KeyButtonAndClosingDoorAnswerOnlyTheMonster) {
    OpenWith({"1"});
    auto& k = Thing("KeyVolume")->AddComponent<keypick>();
    k.pickkey1 = Thing("PickKey", false);
    Animator& anim = Door("Door");
    auto& shut = Thing("ShutVolume")->AddComponent<doorclose>();
    shut.doorToOpen = &anim.gameObject();
    Frames(1);
    k.OnTriggerEnter(Stranger());
    shut.OnTriggerEnter(Stranger());
    EXPECT_FALSE(k.pickkey1->activeSelf());
    EXPECT_FALSE(anim.GetBool("close"));
    k.OnTriggerEnter(Monster());
    shut.OnTriggerEnter(Monster());
    EXPECT_TRUE(k.pickkey1->activeSelf());
    EXPECT_TRUE(anim.GetBool("close"));
}

// The stop is placed when the scene starts; the platform covers the 10 units to it in 5 s at
// 2 units a second and stays there.
TEST_F(PropsTest, TheLiftRunsSteadilyToItsStopAndStays) {
    OpenWith({"1"});
    auto stop = Thing("UpPos");
    auto lift = Thing("Lift");
    lift->transform().SetPosition({-12, -2.28f, 8});
    auto& e = lift->AddComponent<elevator>();
    e.uppos = &stop->transform();
    Frames(1);
    EXPECT_EQ(stop->transform().position(), Vector3(-12, -12.28f, 8));
    Seconds(2.5);
    EXPECT_NEAR(lift->transform().position().y, -7.28f, 0.04f);
    Seconds(2.45);
    EXPECT_GT(lift->transform().position().y, -12.28f);
    Seconds(0.1);
    EXPECT_EQ(lift->transform().position(), Vector3(-12, -12.28f, 8));
    Seconds(1);
    EXPECT_EQ(lift->transform().position(), Vector3(-12, -12.28f, 8));
}

// Nineteen taps leave the slider at 0.95 with the controls hidden; the twentieth ends the task,
// hides its UI and gives the controls back.
TEST_F(PropsTest, TheTapTaskEndsOnTheTwentiethTap) {
    OpenWith({"1"});
    auto& w = Thing("Task")->AddComponent<levelthingsworking>();
    w.workinganim = Thing("Working");
    w.playtask = &Btn("PlayTask");
    w.slide = &Thing("Slide")->AddComponent<Slider>();
    Frames(1);
    for (int i = 0; i < 19; ++i) w.starttask();
    EXPECT_NEAR(w.slide->value(), 0.95f, 1e-5f);
    EXPECT_FALSE(Shown("PlayerControls"));
    EXPECT_TRUE(w.playtask->gameObject().activeSelf());
    w.starttask();
    EXPECT_GE(w.currentValue, 1.0f);
    EXPECT_TRUE(Shown("PlayerControls"));
    EXPECT_FALSE(w.playtask->gameObject().activeSelf());
    EXPECT_FALSE(w.slide->gameObject().activeSelf());
    EXPECT_FALSE(w.workinganim->activeSelf());
    EXPECT_THAT(Debug::Texts(), ::testing::Contains("0.95"));
    EXPECT_EQ(Debug::Texts().back(), "1");
}

}  // namespace
}  // namespace bb::test
