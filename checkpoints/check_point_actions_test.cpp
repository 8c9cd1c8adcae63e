// The checkpoint actions as timelines in game time, on the small level scene: when the body is
// moved and turned, when the animation plays, when objects swap, when the objective is reported
// and when the next checkpoint arms.
#include <gmock/gmock.h>

#include <cmath>

#include "checkpoints/check_point_system.h"
#include "level/level_test_fixture.h"
#include "platform/core/json.h"
#include "platform/physics/character_controller.h"
#include "platform/render/particle_system.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class ActionTest : public LevelTest {
  protected:
    void SetUp() override {
        Open();
        Play();
        Debug::Clear();
    }

    // Two checkpoints under "Chain"; the first is set by `setup` and armed, the second waits.
    CheckPointSystem& Pair(const std::function<void(CheckPointSystem&)>& setup) {
        chain = GameObject::Create("Chain");
        first = GameObject::Create("CP1", &chain->transform());
        second = GameObject::Create("CP2", &chain->transform());
        first->SetActive(false);
        second->SetActive(false);
        auto& cp = first->AddComponent<CheckPointSystem>();
        second->AddComponent<CheckPointSystem>();
        cp.AutoAction = true;
        setup(cp);
        first->SetActive(true);
        return cp;
    }
    // An animation controller of six layers, the last holding "Pick", and a bool "Dance", so
    // the layer the action asks for exists.
    Animator& Puppet() {
        auto g = GameObject::Create("Puppet");
        g->SetActive(false);
        auto& a = g->AddComponent<Animator>();
        Json layers = Json::array();
        for (int i = 0; i < 6; ++i)
            layers.push_back(
                {{"name", "L" + std::to_string(i)},
                 {"defaultState", "Rest"},
                 {"states",
                  {{{"name", "Rest"}, {"length", 1}}, {{"name", "Pick"}, {"length", 1}}}}});
        std::string errors;
        a.controller = AnimatorController::FromJson(
            {{"parameters", {{{"name", "Dance"}, {"type", "bool"}}}}, {"layers", layers}}, &errors);
        EXPECT_EQ(errors, "");
        g->SetActive(true);
        return a;
    }
    static bool Bool(const Animator& a, const std::string& name) {
        for (auto& p : a.parameters)
            if (p.name == name) return p.value != 0;
        return false;
    }
    Transform& Body() { return Obj("Monster").transform(); }
    void Fire(CheckPointSystem& cp) { cp.OnTriggerEnter(Get<CharacterController>("Monster")); }
    bool NextArmed() { return second && second->activeSelf() && second->CompareTag("CP"); }
    static bool Turned(const Transform& t, const Quaternion& q) {
        return std::abs(glm::dot(t.rotation(), q)) > 0.9999f;
    }

    Ref<GameObject> chain, first, second;
};

// Simple with both flags: placed on the checkpoint's x and z at its own height, turned 0.1 s
// later, and the next checkpoint armed 0.1 s after that.
TEST_F(ActionTest, SimpleMovesThenTurnsThenHandsOver) {
    auto& cp = Pair([](CheckPointSystem& c) {
        c.PostionToCheckpoint = true;
        c.RotationToCheckpoint = true;
    });
    first->transform().SetPosition({3, 7, 4});
    const Quaternion turn = math::Euler(0, 90, 0);
    first->transform().SetRotation(turn);
    const float height = Body().position().y;

    Fire(cp);
    EXPECT_FLOAT_EQ(Body().position().x, 3);
    EXPECT_FLOAT_EQ(Body().position().z, 4);
    EXPECT_FLOAT_EQ(Body().position().y, height);
    EXPECT_FALSE(Turned(Body(), turn));
    EXPECT_THAT(Debug::Texts(), ::testing::Contains("rotation"));
    Seconds(0.05);
    EXPECT_FALSE(Turned(Body(), turn));
    Seconds(0.1);
    EXPECT_TRUE(Turned(Body(), turn));
    EXPECT_FALSE(NextArmed());
    Seconds(0.1);
    EXPECT_TRUE(NextArmed());
    EXPECT_FALSE(first);
}

struct PickCase {
    const char* name;
    float completionDelay;
    bool swaps;  // the delayed report comes after the swap
};

class PickTest : public ActionTest, public ::testing::WithParamInterface<PickCase> {};

// Pick-or-place with both flags and an action delay of 1: move at once, turn at 0.35 s, the
// animation at 0.7 s, the swap and the effect at 1.7 s, the report when the completion delay
// runs out. A report before 1.7 s removes the checkpoint and the swap never comes.
TEST_P(PickTest, Timeline) {
    const PickCase& c = GetParam();
    Animator& puppet = Puppet();
    auto before = GameObject::Create("Before");
    auto after = GameObject::Create("After");
    after->SetActive(false);
    after->transform().SetPosition({1, 2, 3});
    auto effect = GameObject::Create("Sparks");
    effect->AddComponent<ParticleSystem>().duration = 0.5f;
    effect->SetTag("Effect");
    auto effects = [] { return GameObject::FindGameObjectsWithTag("Effect").size(); };
    const std::string objective = level().ObjectiveName;

    auto& cp = Pair([&](CheckPointSystem& p) {
        p.checkPointType = CheckPoint::ObjectiveTask;
        p.objectiveTaskType = ObjectiveTaskType::PickORPlace;
        p.ObjectiveName = objective;
        p.ObjectiveCompletionDelay = c.completionDelay;
        p.PostionToCheckpoint = true;
        p.RotationToCheckpoint = true;
        p.ActionDelay = 1;
        p.ActionAnimationName = "Pick";
        p.BeforeActionObject = before;
        p.AfterActionObject = after;
        p.ActionParticle = effect;
    });
    GameObject::Create("Marker", &first->transform());
    cp.PlayerAnimator = &puppet;
    first->transform().SetPosition({2, 3, 5});
    const Quaternion turn = math::Euler(0, -90, 0);
    first->transform().SetRotation(turn);
    const int completed = level().ObjectiveCompleted;

    Fire(cp);
    EXPECT_EQ(Body().position(), Vector3(2, 3, 5));
    EXPECT_THAT(Debug::Texts(), ::testing::Contains("Monster"));
    Frames(1);
    EXPECT_EQ(first->transform().childCount(), 0) << "the marker goes at once";

    Seconds(0.3);
    EXPECT_FALSE(Turned(Body(), turn));
    Seconds(0.1);  // 0.4
    EXPECT_TRUE(Turned(Body(), turn));
    Seconds(0.25);  // 0.65
    EXPECT_EQ(puppet.currentStates.at(5), "Rest");
    Seconds(0.1);  // 0.75
    EXPECT_EQ(puppet.currentStates.at(5), "Pick");
    Seconds(0.2);  // 0.95
    EXPECT_EQ(level().ObjectiveCompleted, completed);

    if (!c.swaps) {
        Seconds(0.1);  // 1.05
        EXPECT_EQ(level().ObjectiveCompleted, completed + 1);
        EXPECT_TRUE(NextArmed());
        Seconds(2);
        EXPECT_FALSE(after->activeSelf());
        EXPECT_TRUE(before->activeSelf());
        return;
    }
    Seconds(0.7);  // 1.65
    EXPECT_FALSE(after->activeSelf());
    EXPECT_TRUE(before->activeSelf());
    Seconds(0.1);  // 1.75
    EXPECT_TRUE(after->activeSelf());
    EXPECT_FALSE(before->activeSelf());
    EXPECT_EQ(effects(), 2u) << "the effect is copied";
    Seconds(0.55);  // 2.3
    EXPECT_EQ(effects(), 1u) << "the copy is removed after the effect's duration";
    Seconds(0.65);  // 2.95
    EXPECT_EQ(level().ObjectiveCompleted, completed);
    EXPECT_FALSE(NextArmed());
    Seconds(0.1);  // 3.05
    EXPECT_EQ(level().ObjectiveCompleted, completed + 1);
    EXPECT_TRUE(NextArmed());
}

INSTANTIATE_TEST_SUITE_P(Delays, PickTest,
                         ::testing::Values(PickCase{"ReportAfterTheSwap", 3, true},
                                           PickCase{"ReportBeforeTheSwap", 1, false}),
                         [](const ::testing::TestParamInfo<PickCase>& p) {
                             return std::string(p.param.name);
                         });

// Three lines of 2 s, skip pressed during the first: the first ends in that frame, the second
// and third keep their 2 s; then the text is empty, image and speakers hidden, the task bar back
// and the next checkpoint armed.
TEST_F(ActionTest, DialogueWithSkipDuringTheFirstLine) {
    auto box = GameObject::Create("DialogueText");
    auto& text = box->AddComponent<Text>();
    auto image = GameObject::Create("DialogueImage");
    auto bar = GameObject::Create("TaskBar");
    std::vector<Ref<GameObject>> speakers;
    for (int i = 0; i < 3; ++i) {
        speakers.push_back(GameObject::Create("Speaker" + std::to_string(i)));
        speakers.back()->SetActive(false);
    }
    level().UseTimer = false;
    auto& cp = Pair([&](CheckPointSystem& p) {
        p.checkPointType = CheckPoint::Dialogue;
        p.diolugeopos = &text;
        p.dialougeposimage = image;
        p.Tasskbarr = bar;
        for (int i = 0; i < 3; ++i)
            p.dilogues.push_back({"line " + std::to_string(i + 1), 2, speakers[i]});
    });

    Fire(cp);
    EXPECT_EQ(text.text, "line 1");
    EXPECT_TRUE(speakers[0]->activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FALSE(hud().PlayerControls->enabled());
    Seconds(1);
    CheckPointSystem::instance->isskipsilougue = true;
    Frames(1);  // 1.02: the first line is gone, the second is up
    EXPECT_EQ(text.text, "line 2");
    EXPECT_TRUE(speakers[1]->activeSelf());
    EXPECT_FALSE(speakers[0]->activeSelf());
    EXPECT_FALSE(cp.isskipsilougue);
    Seconds(1.9);  // 2.92
    EXPECT_EQ(text.text, "line 2");
    Seconds(0.2);  // 3.12
    EXPECT_EQ(text.text, "line 3");
    EXPECT_TRUE(speakers[2]->activeSelf());
    EXPECT_FALSE(speakers[1]->activeSelf());
    EXPECT_EQ(cp.dilogues[1].dialoguetime, 2);
    Seconds(1.8);  // 4.92
    EXPECT_EQ(text.text, "line 3");
    EXPECT_FALSE(NextArmed());
    Seconds(0.2);  // 5.12
    EXPECT_EQ(text.text, "");
    EXPECT_TRUE(box->activeSelf());
    EXPECT_FALSE(image->activeSelf());
    EXPECT_FALSE(speakers[2]->activeSelf());
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_TRUE(level().UseTimer);
    EXPECT_TRUE(hud().PlayerControls->enabled());
    EXPECT_TRUE(NextArmed());
}

// A skip asked for while no line is up is taken by the next line that starts: it shows until
// the next frame, and its time reads 0 from then on.
TEST_F(ActionTest, DialogueSkipAskedBeforeALineTakesThatLine) {
    auto box = GameObject::Create("DialogueText");
    auto& text = box->AddComponent<Text>();
    auto image = GameObject::Create("DialogueImage");
    auto& cp = Pair([&](CheckPointSystem& p) {
        p.checkPointType = CheckPoint::Dialogue;
        p.diolugeopos = &text;
        p.dialougeposimage = image;
        p.Tasskbarr = GameObject::Create("TaskBar");
        p.dilogues.push_back({"line 1", 2, GameObject::Create("A")});
        p.dilogues.push_back({"line 2", 2, GameObject::Create("B")});
    });
    cp.isskipsilougue = true;
    Fire(cp);
    EXPECT_EQ(text.text, "line 1");
    EXPECT_EQ(cp.dilogues[0].dialoguetime, 0);
    EXPECT_FALSE(cp.isskipsilougue);
    Frames(1);
    EXPECT_EQ(text.text, "line 2");
    Seconds(1.9);
    EXPECT_EQ(text.text, "line 2");
    Seconds(0.2);
    EXPECT_EQ(text.text, "");
}

// The fade covers the screen fully by 1 s, and the next checkpoint arms while it uncovers.
TEST_F(ActionTest, FaderCoversThenHandsOverWhileUncovering) {
    auto& cp = Pair([](CheckPointSystem& p) { p.checkPointType = CheckPoint::fader; });
    hud().fader->requests.clear();
    Fire(cp);
    Seconds(0.95);
    EXPECT_FALSE(NextArmed());
    Seconds(0.1);  // 1.05
    EXPECT_GT(hud().fader->coverAmount(), 0.9f);
    EXPECT_TRUE(NextArmed());
    Seconds(0.4);  // 1.45
    EXPECT_GT(hud().fader->coverAmount(), 0);
    EXPECT_LT(hud().fader->coverAmount(), 1);
    EXPECT_THAT(hud().fader->requests,
                ::testing::ElementsAre(FadeRequest{true, 1, 0}, FadeRequest{false, 1, 0}));
}

// A wait of 0 hands over on the next frame.
TEST_F(ActionTest, WaitOfZeroHandsOverNextFrame) {
    auto& cp = Pair([](CheckPointSystem& p) { p.checkPointType = CheckPoint::waiting; });
    Fire(cp);
    EXPECT_FALSE(NextArmed());
    Frames(1);
    EXPECT_TRUE(NextArmed());
}

// Switching objects runs at once, in order, and hands over in the same step.
TEST_F(ActionTest, SetActiveSwitchesInOrderAndHandsOver) {
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    b->SetActive(false);
    auto& cp = Pair([&](CheckPointSystem& p) {
        p.checkPointType = CheckPoint::SetActive;
        p.Objects = {{a, false}, {b, true}, {a, true}};
    });
    Fire(cp);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(NextArmed());
}

// A function objective advances without reporting, and the controls stay hidden.
TEST_F(ActionTest, CallAFunctionAdvancesWithoutAReport) {
    const int completed = level().ObjectiveCompleted;
    auto& cp = Pair([](CheckPointSystem& p) {
        p.checkPointType = CheckPoint::ObjectiveTask;
        p.objectiveTaskType = ObjectiveTaskType::CallAFunction;
    });
    GameObject::Create("Marker", &first->transform());
    Fire(cp);
    EXPECT_THAT(Debug::Texts(), ::testing::IsSupersetOf({"its function", "it's my function"}));
    EXPECT_TRUE(NextArmed());
    EXPECT_EQ(level().ObjectiveCompleted, completed);
    EXPECT_FALSE(hud().PlayerControls->enabled());
}

}  // namespace
}  // namespace bb::test

namespace bb::test {
namespace {

// A cutscene: controls hidden and the player's camera off while the rig plays for its time,
// then both back and the next checkpoint armed.
TEST_F(ActionTest, CutsceneRunsForItsTime) {
    auto rig = GameObject::Create("Rig");
    rig->SetActive(false);
    auto& cp = Pair([&](CheckPointSystem& p) {
        p.checkPointType = CheckPoint::Cutscene;
        p.ingamecutscene = rig;
        p.waittime = 2;
    });
    GameObject& camera = *LevelManager::instance->PlayerCamera;
    Fire(cp);
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_FALSE(camera.activeSelf());
    EXPECT_FALSE(hud().PlayerControls->enabled());
    Seconds(1.95);
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_FALSE(NextArmed());
    Seconds(0.1);
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_TRUE(hud().PlayerControls->enabled());
    EXPECT_TRUE(NextArmed());
}

// An animation checkpoint: the bool is set after the wait before, the state cross-fades in on
// its layer, and the hand-over follows the wait after.
TEST_F(ActionTest, AnimationWaitsSetsTheBoolAndPlays) {
    Animator& puppet = Puppet();
    auto& cp = Pair([](CheckPointSystem& p) {
        p.checkPointType = CheckPoint::animation;
        p.timebeforeanim = 1;
        p.timeafteranim = 2;
        p.paraname = "Dance";
        p.val = true;
        p.animationname = "Pick";
        p.layerno = 3;
    });
    cp.PlayerAnimator = &puppet;
    Fire(cp);
    EXPECT_FALSE(hud().PlayerControls->enabled());
    Seconds(0.95);
    EXPECT_FALSE(Bool(puppet, "Dance"));
    EXPECT_EQ(puppet.currentStates.at(3), "Rest");
    Seconds(0.1);
    EXPECT_TRUE(Bool(puppet, "Dance"));
    EXPECT_EQ(puppet.currentStates.at(3), "Pick");
    Seconds(1.8);  // 2.85
    EXPECT_FALSE(NextArmed());
    Seconds(0.2);  // 3.05
    EXPECT_TRUE(NextArmed());
    EXPECT_TRUE(hud().PlayerControls->enabled());
}

// Only-animation without the move flag leaves the body where it stands; the report comes
// after the completion delay.
TEST_F(ActionTest, OnlyAnimationWithoutMoveLeavesTheBody) {
    Animator& puppet = Puppet();
    const std::string objective = level().ObjectiveName;
    const int completed = level().ObjectiveCompleted;
    auto& cp = Pair([&](CheckPointSystem& p) {
        p.checkPointType = CheckPoint::ObjectiveTask;
        p.objectiveTaskType = ObjectiveTaskType::OnlyAnimation;
        p.ObjectiveName = objective;
        p.ObjectiveCompletionDelay = 1;
        p.ActionAnimationName = "Pick";
    });
    GameObject::Create("Marker", &first->transform());
    cp.PlayerAnimator = &puppet;
    first->transform().SetPosition({9, 9, 9});
    const Vector3 at = Body().position();
    Fire(cp);
    EXPECT_EQ(Body().position(), at);
    EXPECT_EQ(puppet.currentStates.at(5), "Pick");
    Seconds(0.95);
    EXPECT_EQ(level().ObjectiveCompleted, completed);
    Seconds(0.1);
    EXPECT_EQ(level().ObjectiveCompleted, completed + 1);
    EXPECT_TRUE(NextArmed());
}

// A press after the hand-over reaches only the checkpoint now offering, never the removed one.
TEST_F(ActionTest, PressAfterHandOverReachesOnlyTheNextCheckpoint) {
    auto& cp = Pair([](CheckPointSystem& p) {
        p.AutoAction = false;
        p.checkPointType = CheckPoint::ObjectiveTask;
        p.objectiveTaskType = ObjectiveTaskType::CallAFunction;
    });
    GameObject::Create("Marker", &first->transform());
    auto& next = *second->GetComponent<CheckPointSystem>();
    next.checkPointType = CheckPoint::waiting;
    next.waittimeval = 5;
    Fire(cp);
    hud().ActionButton->onClick.Invoke();
    Frames(1);
    ASSERT_FALSE(first);
    next.OnTriggerEnter(Get<CharacterController>("Monster"));
    Debug::Clear();
    hud().ActionButton->onClick.Invoke();
    EXPECT_THAT(Debug::Texts(), ::testing::Not(::testing::Contains("its function")));
    EXPECT_FALSE(hud().ActionButton->gameObject().activeSelf());
}

}  // namespace
}  // namespace bb::test
