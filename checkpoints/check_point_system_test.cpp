// The checkpoint chain on the small level scene: which body fires a checkpoint, the action
// button's offer, and the hand-over along the chain. Bodies are handed to the checkpoint's
// trigger hooks directly, so each case is about the checkpoint and not about the physics step.
#include "checkpoints/check_point_system.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "level/level_test_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/scene/scene_file.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class CheckpointTest : public LevelTest {
  protected:
    void SetUp() override {
        Open();
        Play();
        Debug::Clear();
    }

    // A chain of `n` checkpoints under "Chain", all inactive and set by `setup`; the first one
    // is then switched on, as the level designer leaves it.
    std::vector<Ref<CheckPointSystem>> Chain(int n,
                                             const std::function<void(CheckPointSystem&)>& setup) {
        chain = GameObject::Create("Chain");
        std::vector<Ref<CheckPointSystem>> out;
        for (int i = 0; i < n; ++i) {
            auto g = GameObject::Create("CP" + std::to_string(i + 1), &chain->transform());
            g->SetActive(false);
            auto& cp = g->AddComponent<CheckPointSystem>();
            setup(cp);
            out.emplace_back(&cp);
        }
        out.front()->gameObject().SetActive(true);
        return out;
    }

    Collider& Monster() { return Get<CharacterController>("Monster"); }
    Collider& Vehicle() { return Get<BoxCollider>("Vehicle"); }
    bool ButtonShown() { return hud().ActionButton->gameObject().activeSelf(); }
    bool ControlsShown() { return hud().PlayerControls->enabled(); }
    static long Logged(const std::string& line) {
        auto t = Debug::Texts();
        return std::count(t.begin(), t.end(), line);
    }

    Ref<GameObject> chain;
};

struct TriggerCase {
    const char* name;
    Trigger trigger;
    bool byVehicle;
    bool onEnter;  // the body enters an Enter checkpoint, or else leaves an Exit one
    bool fires;
    const char* message;  // the HUD message for a wrong body, empty otherwise
};

class TriggerTest : public CheckpointTest, public ::testing::WithParamInterface<TriggerCase> {};

// Every pairing of checkpoint and body, on the event the checkpoint listens to: the right body
// fires it (the button is offered), the wrong one is told for two seconds and nothing fires.
TEST_P(TriggerTest, FiresForTheRightBodyAndTellsTheWrongOne) {
    const TriggerCase& c = GetParam();
    auto cps = Chain(2, [&](CheckPointSystem& cp) {
        cp.trigger = c.trigger;
        cp.triggerType = c.onEnter ? TriggerType::Enter : TriggerType::Exit;
        cp.checkPointType = CheckPoint::waiting;
        cp.waittimeval = 5;
    });
    CheckPointSystem& cp = *cps[0];
    Collider& body = c.byVehicle ? Vehicle() : Monster();
    const std::string bodyName = body.gameObject().name();

    if (c.onEnter) {
        cp.OnTriggerEnter(body);
        EXPECT_EQ(Logged("In Trigger Enter" + bodyName), 1);
        EXPECT_EQ(Logged("In Trigger Enter with right player" + bodyName), c.fires ? 1 : 0);
    } else {
        // Entering an Exit checkpoint runs no test at all: no message, no firing.
        cp.OnTriggerEnter(body);
        EXPECT_FALSE(Active("HUD/Message"));
        EXPECT_FALSE(ButtonShown());
        cp.OnTriggerExit(body);
        EXPECT_EQ(Logged("trig"), 1);
        EXPECT_EQ(Logged("triging"), c.fires ? 1 : 0);
    }

    EXPECT_EQ(ButtonShown(), c.fires);
    EXPECT_EQ(ControlsShown(), !c.fires);
    if (c.fires) {
        ASSERT_TRUE(cp.otherTrigger);
        EXPECT_EQ(cp.otherTrigger.get(), &body);
        EXPECT_FALSE(Active("HUD/Message"));
    } else {
        EXPECT_FALSE(cp.otherTrigger);
        EXPECT_TRUE(Active("HUD/Message"));
        EXPECT_EQ(Get<Text>("HUD/Message").text, c.message);
        Seconds(2 - 1.0 / 60);
        EXPECT_TRUE(Active("HUD/Message"));
        Frames(1);
        EXPECT_FALSE(Active("HUD/Message"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    BodiesAndEvents, TriggerTest,
    ::testing::Values(
        TriggerCase{"PlayerCheckpointMonsterEnters", Trigger::Player, false, true, true, ""},
        TriggerCase{"PlayerCheckpointVehicleEnters", Trigger::Player, true, true, false,
                    "you need to be out of your vehicle"},
        TriggerCase{"VehicleCheckpointVehicleEnters", Trigger::Vehicle, true, true, true, ""},
        TriggerCase{"VehicleCheckpointMonsterEnters", Trigger::Vehicle, false, true, false,
                    "you need to be in the vehicle"},
        TriggerCase{"PlayerCheckpointMonsterLeaves", Trigger::Player, false, false, true, ""},
        TriggerCase{"PlayerCheckpointVehicleLeaves", Trigger::Player, true, false, false,
                    "you need to be out of your vehicle"},
        TriggerCase{"VehicleCheckpointVehicleLeaves", Trigger::Vehicle, true, false, true, ""},
        TriggerCase{"VehicleCheckpointMonsterLeaves", Trigger::Vehicle, false, false, false,
                    "you need to be in the vehicle"}),
    [](const ::testing::TestParamInfo<TriggerCase>& p) { return std::string(p.param.name); });

// A body that is neither the monster nor the driven vehicle is ignored without a word.
TEST_F(CheckpointTest, OtherBodiesAreIgnoredSilently) {
    auto cps = Chain(1, [](CheckPointSystem& cp) { cp.trigger = Trigger::Player; });
    auto crate = GameObject::Create("Crate");
    auto& box = crate->AddComponent<BoxCollider>();
    cps[0]->OnTriggerEnter(box);
    cps[0]->OnTriggerExit(box);
    EXPECT_FALSE(Active("HUD/Message"));
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(cps[0]->otherTrigger);
}

// The vehicle leaving a Player checkpoint of kind Enter hears the message a second time.
TEST_F(CheckpointTest, WrongBodyLeavingAnEnterCheckpointIsToldAgain) {
    auto cps = Chain(1, [](CheckPointSystem& cp) { cp.trigger = Trigger::Player; });
    cps[0]->OnTriggerEnter(Vehicle());
    Seconds(3);
    EXPECT_FALSE(Active("HUD/Message"));
    cps[0]->OnTriggerExit(Vehicle());
    EXPECT_TRUE(Active("HUD/Message"));
    EXPECT_EQ(Get<Text>("HUD/Message").text, "you need to be out of your vehicle");
}

// The offer is withdrawn when the body leaves and made again when it comes back; however often
// it was made, one press performs the action once.
TEST_F(CheckpointTest, OnePressPerformsOnceAfterLeavingAndComingBack) {
    auto cps = Chain(1, [](CheckPointSystem& cp) {
        cp.trigger = Trigger::Player;
        cp.checkPointType = CheckPoint::ObjectiveTask;
        cp.objectiveTaskType = ObjectiveTaskType::CallAFunction;
    });
    CheckPointSystem& cp = *cps[0];
    for (int i = 0; i < 3; ++i) GameObject::Create("Marker", &cp.transform());

    cp.OnTriggerEnter(Monster());
    EXPECT_TRUE(ButtonShown());
    EXPECT_FALSE(ControlsShown());
    cp.OnTriggerExit(Monster());
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(ControlsShown());
    EXPECT_EQ(Logged("controls"), 1);
    cp.OnTriggerEnter(Monster());
    EXPECT_TRUE(ButtonShown());

    hud().ActionButton->onClick.Invoke();
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Logged("its function"), 1);
    EXPECT_EQ(Logged("it's my function"), 1);

    // The last checkpoint stays: a new offer and a new press perform once more.
    Frames(1);
    cp.OnTriggerEnter(Monster());
    hud().ActionButton->onClick.Invoke();
    EXPECT_EQ(Logged("its function"), 2);
}

// With AutoAction the action starts on entering; no button is offered.
TEST_F(CheckpointTest, AutoActionActsAtOnce) {
    auto cps = Chain(2, [](CheckPointSystem& cp) {
        cp.AutoAction = true;
        cp.checkPointType = CheckPoint::waiting;
        cp.waittimeval = 1;
    });
    cps[0]->OnTriggerEnter(Monster());
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(ControlsShown());
    Seconds(1);
    Frames(1);
    EXPECT_FALSE(cps[0]);
    EXPECT_TRUE(cps[1]->gameObject().activeSelf());
}

// Along a chain of three: the armed checkpoint carries "CP" and is the class-wide instance; a
// finished one is gone; the last one stays in place, armed, and can fire again.
TEST_F(CheckpointTest, HandOverAlongTheChainAndTheLastStays) {
    auto cps = Chain(3, [](CheckPointSystem& cp) {
        cp.AutoAction = true;
        cp.checkPointType = CheckPoint::waiting;
        cp.waittimeval = 0;
    });
    EXPECT_EQ(CheckPointSystem::instance.get(), cps[0].get());
    EXPECT_EQ(cps[0]->LM.get(), &level());
    EXPECT_EQ(cps[0]->ActionTriggerButton.get(), hud().ActionButton.get());
    EXPECT_EQ(cps[0]->PlayerAnimator.get(), level().PlayerAnimator.get());
    EXPECT_EQ(GameObject::FindWithTag("CP").get(), &cps[0]->gameObject());
    EXPECT_FALSE(cps[1]->gameObject().activeSelf());

    for (int i = 0; i < 2; ++i) {
        cps[i]->OnTriggerEnter(Monster());
        Frames(2);
        EXPECT_FALSE(cps[i]) << "checkpoint " << i + 1 << " should be gone";
        ASSERT_TRUE(cps[i + 1]);
        EXPECT_TRUE(cps[i + 1]->gameObject().activeSelf());
        EXPECT_EQ(GameObject::FindWithTag("CP").get(), &cps[i + 1]->gameObject());
        EXPECT_EQ(CheckPointSystem::instance.get(), cps[i + 1].get());
        EXPECT_EQ(&chain->transform().GetChild(0).gameObject(), &cps[i + 1]->gameObject());
    }

    for (int again = 0; again < 2; ++again) {
        cps[2]->OnTriggerEnter(Monster());
        Frames(2);
        ASSERT_TRUE(cps[2]);
        EXPECT_TRUE(cps[2]->gameObject().activeSelf());
        EXPECT_EQ(GameObject::FindWithTag("CP").get(), &cps[2]->gameObject());
        EXPECT_EQ(chain->transform().childCount(), 1);
    }
}

// The body is turned to the checkpoint's rotation at the hand-over, and the turn is logged.
TEST_F(CheckpointTest, HandOverTurnsTheBodyWhenAsked) {
    auto cps = Chain(2, [](CheckPointSystem& cp) {
        cp.AutoAction = true;
        cp.checkPointType = CheckPoint::waiting;
        cp.RotationToCheckpoint = true;
    });
    cps[0]->transform().SetEulerAngles({0, 90, 0});
    cps[0]->OnTriggerEnter(Monster());
    Frames(2);
    const Quaternion want = math::Euler(0, 90, 0);
    const Quaternion got = Obj("Monster").transform().rotation();
    EXPECT_NEAR(std::abs(glm::dot(want, got)), 1.0f, 1e-4);
    EXPECT_EQ(Logged("rotated(0.0, 0.7, 0.0, 0.7)   (0.0, 0.7, 0.0, 0.7)"), 1);
}

}  // namespace
}  // namespace bb::test

namespace bb::test {
namespace {

// Through the physics step: the monster walks into a volume and out again, the checkpoint
// offers the button on the way in and withdraws it on the way out.
TEST_F(CheckpointTest, TheMonsterWalkingThroughAVolumeIsOfferedAndLetGo) {
    auto cps = Chain(1, [](CheckPointSystem& cp) { cp.trigger = Trigger::Player; });
    auto& volume = cps[0]->gameObject().AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2, 4, 2};
    const Vector3 at = Obj("Monster").transform().position();
    cps[0]->transform().SetPosition(at + Vector3(3, 0, 0));
    Frames(2);
    ASSERT_FALSE(ButtonShown());
    auto& cc = Get<CharacterController>("Monster");
    bool offered = false;
    for (int i = 0; i < 60; ++i) {
        cc.Move({0.1f, 0, 0});
        Frames(1);
        offered = offered || ButtonShown();
    }
    EXPECT_TRUE(offered);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Logged("In Trigger Enter with right playerMonster"), 1);
    EXPECT_EQ(Logged("controls"), 1);
}

// A Stay checkpoint keeps the body on record and tells a wrong one why, but never fires.
TEST_F(CheckpointTest, StayRecordsTheBodyButNeverFires) {
    auto cps = Chain(2, [](CheckPointSystem& cp) {
        cp.trigger = Trigger::Vehicle;
        cp.triggerType = TriggerType::Stay;
        cp.AutoAction = true;
        cp.checkPointType = CheckPoint::waiting;
    });
    CheckPointSystem& cp = *cps[0];
    cp.OnTriggerEnter(Vehicle());
    cp.OnTriggerStay(Vehicle());
    EXPECT_EQ(cp.otherTrigger.get(), &Vehicle());
    cp.OnTriggerExit(Vehicle());
    cp.OnTriggerStay(Monster());
    EXPECT_EQ(Get<Text>("HUD/Message").text, "you need to be in the vehicle");
    Frames(3);
    EXPECT_TRUE(cps[0]);
    EXPECT_FALSE(cps[1]->gameObject().activeSelf());
    EXPECT_FALSE(ButtonShown());
}

}  // namespace
}  // namespace bb::test

namespace bb::test {
namespace {

class CheckpointFileTest : public EngineTest {};

// A checkpoint as the level designer writes it: the kinds by name, dialogue lines and object
// switches as records.
TEST_F(CheckpointFileTest, ReadsEveryKindAndRecordByName) {
    std::ifstream in(FixtureDir() + "/checkpoints/chain.json");
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(LoadErrors(json), "");
    Load(json);
    auto talk = Obj("Chain").transform().Find("Talk");
    ASSERT_TRUE(talk);
    auto& cp = *talk->gameObject().GetComponent<CheckPointSystem>();
    EXPECT_EQ(cp.trigger, Trigger::Vehicle);
    EXPECT_EQ(cp.triggerType, TriggerType::Exit);
    EXPECT_EQ(cp.checkPointType, CheckPoint::Dialogue);
    EXPECT_EQ(cp.objectiveTaskType, ObjectiveTaskType::PickORPlace);
    EXPECT_TRUE(cp.AutoAction);
    EXPECT_EQ(cp.ObjectiveName, "Reach the bridge");
    EXPECT_FLOAT_EQ(cp.ActionDelay, 1.5f);
    ASSERT_EQ(cp.dilogues.size(), 1u);
    EXPECT_EQ(cp.dilogues[0].dialoguestrng, "Hello");
    EXPECT_FLOAT_EQ(cp.dilogues[0].dialoguetime, 2);
    EXPECT_EQ(cp.dilogues[0].Speaker.get(), &Obj("Speaker"));
    ASSERT_EQ(cp.Objects.size(), 1u);
    EXPECT_EQ(cp.Objects[0].gameObject.get(), &Obj("Door"));
    EXPECT_TRUE(cp.Objects[0].state);
    EXPECT_EQ(cp.paraname, "Happy");
    EXPECT_EQ(cp.layerno, 2);
    EXPECT_FLOAT_EQ(cp.waittimeval, 0.5f);
    EXPECT_FALSE(cp.CompareTag("CP")) << "not armed while inactive";
}

// The validator warns of the references a checkpoint's own kind reads and leaves alone the ones
// only other kinds read: a plain waypoint has no dialogue text to miss.
TEST_F(CheckpointFileTest, TheValidatorWarnsOnlyOfTheFieldsTheKindReads) {
    const TempDir dir{"brumbolt-cp-validate"};
    std::ofstream(dir / "Chain.json") << R"({ "scene": "Chain", "objects": [
        { "name": "Way", "components": [ { "type": "CheckPointSystem", "fields": {
            "checkPointType": "Simple" } } ] },
        { "name": "Talk", "components": [ { "type": "CheckPointSystem", "fields": {
            "checkPointType": "Dialogue", "dilogues": [ { "dialoguestrng": "Hi", "dialoguetime": 1 } ] } } ] },
        { "name": "Pick", "components": [ { "type": "CheckPointSystem", "fields": {
            "checkPointType": "ObjectiveTask", "objectiveTaskType": "PickORPlace" } } ] } ] })";
    std::ostringstream out;
    EXPECT_EQ(ValidateScenes(dir.str(), FixtureDir(), out), 0);
    std::vector<std::string> warned;
    const std::regex warning(
        R"(fields\.(\w+): warning: empty reference \(CheckPointSystem on '(\w+)'\))");
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_search(line, m, warning))
            warned.push_back(m[1].str() + " of " + m[2].str());
    EXPECT_THAT(warned, ::testing::UnorderedElementsAre(
                            "dialougeposimage of Talk", "Tasskbarr of Talk", "diolugeopos of Talk",
                            "BeforeActionObject of Pick", "AfterActionObject of Pick",
                            "ActionParticle of Pick"))
        << out.str();
}

}  // namespace
}  // namespace bb::test
