// The level manager: how a level opens, how its objectives and timer run, and how it ends.
#include "level/level_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "level/enter_exit_player.h"
#include "level/level_start_cutscene.h"
#include "level/level_test_fixture.h"
#include "platform/core/registry.h"
#include "platform/packages/navigation_hud.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/render/camera.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

using ::testing::ElementsAre;

// Stands in for the vehicle's EnterExitCar: notes who asks to get in.
struct Seat : Behaviour {
    Ref<GameObject> askedBy;
    int asked = 0;
    void Act(GameObject* who) {
        askedBy = who;
        ++asked;
    }
};
BB_REGISTER(Seat, "LevelTestSeat") {
    type.Op("Act", &Seat::Act);
}

using LevelManagerTest = LevelTest;

bool SameRotation(const Quaternion& q, const Vector3& euler) {
    return std::abs(glm::dot(q, math::Euler(euler))) > 1 - 1e-5f;
}

TEST_F(LevelManagerTest, OpensWithTheObjectiveListTheTimerAndTheHudHidden) {
    Open();
    Frames(1);
    LevelManager& lm = level();
    EXPECT_EQ(LevelManager::instance.get(), &lm);
    EXPECT_EQ(LevelManager::Instance.get(), &lm);
    EXPECT_EQ(lm.LevelName, "1");
    EXPECT_EQ(game().levelManager.get(), &lm);
    EXPECT_EQ(lm.ObjectiveCount, 3);
    EXPECT_EQ(lm.ObjectiveName, "A");
    EXPECT_FLOAT_EQ(lm.ObjectiveTimer, 90);
    EXPECT_EQ(lm.CurrentObjectiveCount, 1);
    EXPECT_EQ(lm.ObjectiveCompleted, 0);
    const Dropdown& list = *hud().ObjectiveList;
    EXPECT_THAT(list.options, ElementsAre("Reach the park", "Find the car", "Get home"));
    EXPECT_EQ(list.value(), 0);
    EXPECT_EQ(TimerText(), "1 : 30");
    EXPECT_FALSE(Shown("HUD"));
    EXPECT_FALSE(Shown("PlayerControls"));
    EXPECT_FALSE(Shown("VehicleCanvas"));
    EXPECT_FALSE(lm.UseTimer);
}

TEST_F(LevelManagerTest, TheLevelNumberComesFromTheStoredChoice) {
    PlayerPrefs::SetInt("openlevel", 4);
    PlayerPrefs::SetInt("key", 4);
    Open();
    Frames(1);
    EXPECT_EQ(level().getLevelNumber(), 4);
}

// The description panel opens 1 s after the start plus a frame, the text is typed out from
// 1.5 s later at 0.05 s a character, and after LDTime the OK button comes up under the panel,
// which stays with the whole text in it until OK; a tap on the panel ends the typing at once.
TEST_F(LevelManagerTest, TheDescriptionIsTypedOutAndThenOkIsOffered) {
    struct Case {
        int ldTime;
        double tapAt;   // on the panel, after it opened; below 0 no tap
        size_t steps;   // the changes of the text seen
        double lastAt;  // when the text was last changed
    };
    for (Case c : {Case{3, -1, 8, 1.5 + 0.05 * 7}, Case{1, -1, 1, 1}, Case{3, 1.6, 4, 1.6}}) {
        SCOPED_TRACE(c.ldTime);
        Open();
        level().LDTime = c.ldTime;
        Frames(1);
        EXPECT_FALSE(Active("PopCanvas/LD"));
        EXPECT_FALSE(Active("PopCanvas/StartOK"));
        const double opened = Until([&] { return Active("PopCanvas/LD"); });
        EXPECT_NEAR(opened, 1 + 1.0 / 60, 1e-6);
        EXPECT_TRUE(Active("PopCanvas/LD/Description"));
        EXPECT_TRUE(Shown("PopCanvas"));
        EXPECT_EQ(level().currentText, "");

        std::vector<std::pair<double, std::string>> typed;
        const double start = Time::time;
        std::string last;
        bool okAt = false, tapped = false;
        double okTime = 0;
        for (int i = 0; i < 300; ++i) {
            if (!tapped && c.tapAt >= 0 && Time::time - start >= c.tapAt - 1e-6) {
                tapped = true;
                Tap("PopCanvas/LD");
            }
            Frames(1);
            if (level().currentText != last) {
                last = level().currentText;
                typed.push_back({Time::time - start, last});
            }
            if (!okAt && Active("PopCanvas/StartOK")) {
                okAt = true;
                okTime = Time::time - start;
                EXPECT_TRUE(Active("PopCanvas/LD/Description"));
                EXPECT_EQ(Get<Text>("PopCanvas/LD/Description").text, "Smash it") << "in full";
            }
        }
        ASSERT_EQ(typed.size(), c.steps);
        EXPECT_EQ(typed.front().second, c.steps == 1 ? "Smash it" : "S");
        EXPECT_NEAR(typed.back().first, c.lastAt, 0.02);
        EXPECT_EQ(typed.back().second, "Smash it");
        ASSERT_TRUE(okAt);
        EXPECT_NEAR(okTime, c.ldTime, 1e-6);
        EXPECT_TRUE(Active("PopCanvas/LD")) << "the mission stays up until OK";
        EXPECT_FALSE(level().UseTimer) << "the timer waits for OK";
        Tap("PopCanvas/StartOK");
        EXPECT_FALSE(Active("PopCanvas/LD"));
    }
}

TEST_F(LevelManagerTest, ADescriptionIsTypedByCharactersNotBytes) {
    Open();
    level().LevelDescription = "Ça va";  // the first letter takes two bytes
    Frames(1);
    std::vector<std::string> typed;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        if (typed.empty() ? !level().currentText.empty() : level().currentText != typed.back())
            typed.push_back(level().currentText);
    }
    EXPECT_THAT(typed, ElementsAre("Ç", "Ça", "Ça ", "Ça v", "Ça va"));
}

// The plain form before play, the padded one once the timer runs; the minutes always get a
// leading zero, one-digit seconds one only in the padded form.
TEST_F(LevelManagerTest, TimerTextsInBothForms) {
    Open();
    Frames(1);
    LevelManager& lm = level();
    struct Case {
        float left;
        const char* plain;
        const char* running;  // after one more frame of 1/60 s
    };
    const Case cases[] = {
        {90, "1 : 30", " 01 : 29"},
        {65, "1 : 5", " 01 : 04"},
        {75.4f + 1.0f / 60, "1 : 15", " 01 : 15"},
        {9.9f + 1.0f / 60, "0 : 9", " 00 : 09"},
        {600.5f, "10 : 0", " 010 : 00"},
        {3601, "0 : 1", " 00 : 00"},  // minutes count modulo 60
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        lm.UseTimer = false;
        lm.ObjectiveTimer = c.left;
        lm.ResetTimer();
        EXPECT_EQ(TimerText(), c.plain);
        lm.UseTimer = true;
        Frames(1);
        EXPECT_EQ(TimerText(), c.running);
    }
}

TEST_F(LevelManagerTest, TheTimerShowsTheFirstObjectiveAndRunsFromOk) {
    Open();
    Play();
    EXPECT_TRUE(level().UseTimer);
    EXPECT_EQ(TimerText(), " 01 : 29");
}

// Only the current objective's name counts; each step loads the next objective's time, moves
// the list's selection and plays TaskSound; the last one wins the level at once.
TEST_F(LevelManagerTest, ObjectivesAdvanceByNameAndTheLastOneWins) {
    Open();
    Play();
    LevelManager& lm = level();
    lm.ObjectiveTimer = 12;
    lm.TaskCompleted("B");
    lm.TaskCompleted("a");
    EXPECT_EQ(lm.ObjectiveCompleted, 0);
    EXPECT_EQ(lm.ObjectiveName, "A");
    EXPECT_FLOAT_EQ(lm.ObjectiveTimer, 12);
    EXPECT_EQ(Played("task"), 0u);

    lm.TaskCompleted("A");
    EXPECT_EQ(lm.ObjectiveCompleted, 1);
    EXPECT_EQ(lm.CurrentObjectiveCount, 2);
    EXPECT_EQ(lm.ObjectiveName, "B");
    EXPECT_FLOAT_EQ(lm.ObjectiveTimer, 30);
    EXPECT_EQ(hud().ObjectiveList->value(), 1);
    EXPECT_EQ(Played("task"), 1u);
    EXPECT_TRUE(lm.UseTimer);

    lm.TaskCompleted("B");
    EXPECT_EQ(lm.ObjectiveName, "C");
    EXPECT_EQ(hud().ObjectiveList->value(), 2);
    const size_t adsBefore = AdService::Instance().requests().size();
    EXPECT_FALSE(Active("EventCamera"));
    lm.TaskCompleted("C");
    EXPECT_EQ(lm.ObjectiveCompleted, 3);
    EXPECT_FALSE(lm.UseTimer);
    EXPECT_TRUE(Active("EventCamera"));
    EXPECT_TRUE(Active("NativeAdCanvas/NativeAd")) << "the game manager's onSuccess ran";
    EXPECT_GT(AdService::Instance().requests().size(), adsBefore);
    EXPECT_EQ(Played("win"), 1u);
    EXPECT_EQ(Played("task"), 2u);
    Seconds(2);
    EXPECT_TRUE(Active("PopCanvas/LevelUpPopup"));
}

// A shop reports its name every frame, so the last objective's name keeps coming after the
// level was won: it must change nothing, and certainly not run past the end of the list.
TEST_F(LevelManagerTest, ReportsAfterTheLevelWasWonAreIgnored) {
    Open();
    objectives().objectives.resize(1);
    Play();
    LevelManager& lm = level();
    lm.TaskCompleted("A");
    EXPECT_EQ(Played("win"), 1u) << "a one-objective level is won by its first report";
    EXPECT_TRUE(Active("EventCamera"));
    const size_t ads = AdService::Instance().requests().size();
    Debug::Clear();
    for (int i = 0; i < 10; ++i) {
        lm.TaskCompleted("A");
        Frames(1);
    }
    EXPECT_EQ(lm.ObjectiveCompleted, 1);
    EXPECT_EQ(lm.CurrentObjectiveCount, 1);
    EXPECT_EQ(lm.ObjectiveName, "A");
    EXPECT_EQ(hud().ObjectiveList->value(), 0);
    EXPECT_EQ(Played("task"), 0u);
    EXPECT_EQ(Played("win"), 1u);
    EXPECT_EQ(AdService::Instance().requests().size(), ads);
    EXPECT_FALSE(Debug::Contains("No Objective Found"));
}

// With no objectives the current name is the empty text: a report of it counts but can never
// reach the count, so such a level ends only through a direct success or failure.
TEST_F(LevelManagerTest, AnEmptyObjectiveListIsNeverWonByReports) {
    Open();
    objectives().objectives.clear();
    Frames(1);
    LevelManager& lm = level();
    EXPECT_EQ(lm.ObjectiveName, "");
    EXPECT_FLOAT_EQ(lm.ObjectiveTimer, 0);
    EXPECT_TRUE(hud().ObjectiveList->options.empty());
    lm.TaskCompleted("");
    lm.TaskCompleted("");
    EXPECT_EQ(lm.ObjectiveCompleted, 2);
    EXPECT_EQ(Played("win"), 0u);
    EXPECT_FALSE(Active("EventCamera"));
}

// A time-out fails the level silently; Failed stops the timer and plays Lose after onFail.
TEST_F(LevelManagerTest, ATimeOutFailsSilentlyAndFailedPlaysLose) {
    {
        SCOPED_TRACE("an objective of time 0 fails in the first frame the timer runs");
        Open();
        objectives().objectives[0].ObjectiveTime = 0;
        Play();
        EXPECT_FALSE(level().UseTimer);
        EXPECT_EQ(level().CurrentObjectiveCount, 0) << "the failed objective's index";
        EXPECT_TRUE(Active("NativeAdCanvas/NativeAd"));
        Seconds(2);
        EXPECT_TRUE(Active("PopCanvas/LevelFailPopup"));
        EXPECT_EQ(Played("lose"), 0u);
    }
    {
        SCOPED_TRACE("a timer that runs down");
        Open();
        Play();
        level().ObjectiveTimer = 0.5f;
        Seconds(0.4);
        EXPECT_TRUE(level().UseTimer);
        Seconds(0.2);
        EXPECT_FALSE(level().UseTimer);
        EXPECT_EQ(TimerText(), " 00 : 00");
        EXPECT_EQ(Played("lose"), 0u);
    }
    {
        SCOPED_TRACE("Failed");
        Open();
        Play();
        level().TaskCompleted("A");
        Audio::ClearRequests();
        level().Failed();
        EXPECT_FALSE(level().UseTimer);
        EXPECT_EQ(level().CurrentObjectiveCount, 1);
        EXPECT_EQ(Played("lose"), 1u);
        Seconds(2);
        EXPECT_TRUE(Active("PopCanvas/LevelFailPopup"));
    }
}

// A level ends once: a rival at the finish after the player won, or the last checkpoint
// reached after the rival won, leaves the first popup alone and plays nothing more.
TEST_F(LevelManagerTest, ALevelEndsOnlyOnce) {
    {
        SCOPED_TRACE("a failure after the win");
        Open();
        objectives().objectives.resize(1);
        Play();
        level().TaskCompleted("A");
        level().Failed();
        level().TaskFailed(0);
        Seconds(2.5);
        EXPECT_TRUE(Active("PopCanvas/LevelUpPopup"));
        EXPECT_FALSE(Active("PopCanvas/LevelFailPopup"));
        EXPECT_EQ(Played("lose"), 0u);
    }
    {
        SCOPED_TRACE("a win after the failure");
        Open();
        Audio::ClearRequests();
        objectives().objectives.resize(1);
        Play();
        level().Failed();
        level().TaskCompleted("A");
        level().Failed();
        Seconds(2.5);
        EXPECT_TRUE(Active("PopCanvas/LevelFailPopup"));
        EXPECT_FALSE(Active("PopCanvas/LevelUpPopup"));
        EXPECT_FALSE(Active("EventCamera"));
        EXPECT_EQ(Played("lose"), 1u);
        EXPECT_EQ(Played("win"), 0u);
    }
}

TEST_F(LevelManagerTest, TheTimerStandsStillWhilePaused) {
    Open();
    Play();
    const float left = level().ObjectiveTimer;
    Time::timeScale = 0;
    Seconds(5);
    EXPECT_FLOAT_EQ(level().ObjectiveTimer, left);
    Time::timeScale = 1;
    Seconds(1);
    EXPECT_NEAR(level().ObjectiveTimer, left - 1, 1e-3);
}

// On foot the monster (and, if asked, the vehicle) is placed, the state set and the minimap
// pointed at the on-foot camera; riding, the vehicle takes the monster's start and the monster
// is handed to its seat.
TEST_F(LevelManagerTest, StartPlacement) {
    const Vector3 playerStart{5, 1.5f, 5}, vehicleStart{-5, 0.75f, 8};
    const Vector3 monsterAuthored{0, 1.5f, -10}, vehicleAuthored{6, 0.75f, -6};
    struct Case {
        PlayerState start;
        bool movePlayer, moveVehicle, seat;
        Vector3 monster, vehicle;
    };
    const Case cases[] = {
        {PlayerState::onFoot, false, false, false, monsterAuthored, vehicleAuthored},
        {PlayerState::onFoot, true, true, false, playerStart, vehicleStart},
        {PlayerState::onRide, true, true, true, monsterAuthored, playerStart},
        {PlayerState::onRide, false, false, false, monsterAuthored, vehicleAuthored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.start) << c.movePlayer << c.seat);
        Open();
        Debug::Clear();
        LevelManager& lm = level();
        lm.PlayerStartState = c.start;
        lm.MovePlayerToTransform = c.movePlayer;
        lm.MoveVehicleToTransform = c.moveVehicle;
        if (c.seat) {
            Obj("Vehicle").AddComponent<VehicleController>();
            Obj("Vehicle").AddComponent<Seat>();
            Obj("Monster").AddComponent<EnterExitPlayer>().rootOfPlayer = &Obj("Monster");
        }
        Obj("Monster").transform().SetPosition(monsterAuthored);
        Frames(1);
        EXPECT_TRUE(math::Approximately(Obj("Vehicle").transform().position(), c.vehicle));
        auto& nav = *Obj("HUD/Minimap").GetComponent<NavigationHUD>();
        if (c.start == PlayerState::onFoot) {
            EXPECT_TRUE(
                math::Approximately(Obj("Monster").transform().position(), c.monster, 0.05f));
            if (c.movePlayer) {
                EXPECT_TRUE(SameRotation(Obj("Monster").transform().rotation(), {0, 90, 0}));
            }
            EXPECT_EQ(nav.playerCamera.get(), Obj("PlayerCamera").GetComponent<Camera>().get());
            EXPECT_EQ(nav.playerTransform.get(), &Obj("PlayerCamera").transform());
        } else {
            if (c.movePlayer) {
                EXPECT_TRUE(SameRotation(Obj("Vehicle").transform().rotation(), {0, 90, 0}));
            }
            EXPECT_FALSE(nav.playerCamera) << "the vehicle's get-in points the minimap";
            EXPECT_EQ(lm.PlayerCurrentState, PlayerState::onFoot) << "the get-in sets the state";
            if (c.seat) {
                Seat& seat = *Obj("Vehicle").GetComponent<Seat>();
                EXPECT_EQ(seat.asked, 1);
                EXPECT_EQ(seat.askedBy.get(), &Obj("Monster"));
            } else {
                EXPECT_TRUE(
                    Debug::Contains("MissingReference: an empty reference was used in "
                                    "Start (player placement) of LevelManager on "
                                    "'LevelManager'"))
                    << ::testing::PrintToString(Debug::Texts());
            }
        }
    }
}

// The opening cutscene hides the HUD and offers the skip button; a tap ends it at once (Click,
// camera off, the screen covering over 1 s), and 1 s later the screen uncovers and the
// description opens. The stopped sequence does not come back to end it again.
TEST_F(LevelManagerTest, SkippingTheOpeningCutscene) {
    Open();
    level().UseLevelStartCutscene = true;
    level().LevelStartCutSceneTime = 4;
    Frames(1);
    EXPECT_TRUE(Debug::Contains("inCutscene"));
    EXPECT_TRUE(Active("CutsceneCamera"));
    EXPECT_TRUE(Active("SkipCanvas/CutSceneSkip"));
    EXPECT_FALSE(Shown("HUD"));
    EXPECT_FALSE(Active("PopCanvas/StartOK"));
    ScreenFader& fader = *hud().fader;
    const size_t fades = fader.requests.size();  // the HUD's own uncover at the start

    Seconds(1);
    EXPECT_FALSE(Active("PopCanvas/LD"));
    Tap("SkipCanvas/CutSceneSkip");
    EXPECT_EQ(Played("click"), 1u);
    EXPECT_FALSE(Active("CutsceneCamera"));
    EXPECT_FALSE(Active("SkipCanvas/CutSceneSkip"));
    ASSERT_EQ(fader.requests.size(), fades + 1);
    EXPECT_EQ(fader.requests.back(), (FadeRequest{true, 1, 0}));

    const double opened = Until([&] { return Active("PopCanvas/LD"); });
    EXPECT_NEAR(opened, 1 + 1.0 / 60, 1e-6);
    ASSERT_EQ(fader.requests.size(), fades + 2);
    EXPECT_EQ(fader.requests.back(), (FadeRequest{false, 1, 0}));
    Seconds(6);
    EXPECT_EQ(Played("click"), 1u) << "the cutscene was not ended a second time";
    EXPECT_EQ(fader.requests.size(), fades + 2);
}

// Without a tap the cutscene runs its time, covers the screen, and half a second later ends
// itself the same way the skip button does.
TEST_F(LevelManagerTest, TheOpeningCutsceneEndsByItself) {
    Open();
    level().UseLevelStartCutscene = true;
    level().LevelStartCutSceneTime = 2;
    Frames(1);
    ScreenFader& fader = *hud().fader;
    const size_t fades = fader.requests.size();
    Seconds(2);
    ASSERT_EQ(fader.requests.size(), fades + 1) << "covering when the time is up";
    EXPECT_TRUE(Active("CutsceneCamera"));
    Seconds(0.5);
    EXPECT_FALSE(Active("CutsceneCamera"));
    EXPECT_EQ(fader.requests.size(), fades + 2);
    EXPECT_EQ(Played("click"), 1u);
    EXPECT_TRUE(Until([&] { return Active("PopCanvas/StartOK"); }) > 0);
}

TEST_F(LevelManagerTest, ACutsceneThatCannotBeSkippedOffersNoButton) {
    Open();
    Obj("CutsceneCamera").GetComponent<LevelStartCutscene>()->IsSkipAble = false;
    level().UseLevelStartCutscene = true;
    Frames(1);
    EXPECT_FALSE(Active("SkipCanvas/CutSceneSkip"));
    EXPECT_EQ(hud().CutSceneSkip->onClick.runtimeListenerCount(), 0u);
}

// The tutorial holds the time scale at 0 and starts the opening again: both openings run to
// their end. A repeated cutscene start keeps one skip handler, so a tap ends it once.
TEST_F(LevelManagerTest, TheTutorialStartsTheOpeningAgain) {
    {
        SCOPED_TRACE("level-start sequence");
        Open();
        Frames(1);
        Time::timeScale = 0;
        level().ObjectiveTimer = 65;
        level().cutscenefortutorial();
        EXPECT_EQ(TimerText(), "1 : 5");
        Seconds(3);
        EXPECT_FALSE(Active("PopCanvas/LD"));
        Time::timeScale = 1;
        ScreenFader& fader = *hud().fader;
        Until([&] { return Active("PopCanvas/StartOK"); });
        Seconds(3);
        const auto uncovers = std::count_if(fader.requests.begin(), fader.requests.end(),
                                            [](const FadeRequest& r) { return !r.cover; });
        EXPECT_EQ(uncovers, 3) << "the HUD's own and one of each opening";
        EXPECT_EQ(level().currentText, "Smash it");
        EXPECT_TRUE(Active("PopCanvas/StartOK"));
    }
    {
        SCOPED_TRACE("opening cutscene");
        Open();
        level().UseLevelStartCutscene = true;
        Debug::Clear();
        Frames(1);
        Time::timeScale = 0;
        level().cutscenefortutorial();
        EXPECT_EQ(Debug::Count("inCutscene"), 2u);
        EXPECT_EQ(hud().CutSceneSkip->onClick.runtimeListenerCount(), 1u);
        Time::timeScale = 1;
        Tap("SkipCanvas/CutSceneSkip");
        EXPECT_EQ(Played("click"), 1u);
    }
}

}  // namespace
}  // namespace bb::test
