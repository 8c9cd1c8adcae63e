// The game manager: play, pause, the success and failure popups, their buttons and the adverts
// of each moment.
#include "level/game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "level/level_test_fixture.h"
#include "platform/core/input.h"
#include "platform/packages/store_page.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using GameManagerTest = LevelTest;

TEST_F(GameManagerTest, SceneStartSetsUpTheScreenAndLoadsEveryRewardedVideo) {
    Time::timeScale = 0;  // as a pause before a retry leaves it
    Open();
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(GameManager::Instance.get(), &game());
    EXPECT_EQ(Application::targetFrameRate(), 300);
    EXPECT_THAT(Ads(),
                ElementsAre("LoadRewardedVideo(0)", "LoadRewardedVideo(1)", "LoadRewardedVideo(2)",
                            "LoadRewardedVideo(3)", "LoadRewardedVideo(4)"));
}

// OK hides the popup canvas and shows the HUD with the controls of the player's state; a timed
// level starts its timer, an untimed one hides the timer panel instead.
TEST_F(GameManagerTest, OkStartsPlay) {
    struct Case {
        bool timed;
        PlayerState state;
    };
    for (const Case c : {Case{true, PlayerState::onFoot}, Case{false, PlayerState::onFoot},
                         Case{true, PlayerState::onRide}}) {
        SCOPED_TRACE(::testing::Message() << c.timed << static_cast<int>(c.state));
        Open();
        level().isTimeTrial = c.timed;
        Obj("VehicleCanvas").SetActive(false);
        Frames(1);
        level().SetPlayerState(c.state);
        Until([&] { return Active("PopCanvas/StartOK"); });
        Audio::ClearRequests();
        Tap("PopCanvas/StartOK");
        EXPECT_FALSE(Active("PopCanvas/StartOK"));
        EXPECT_FALSE(Shown("PopCanvas"));
        EXPECT_TRUE(Shown("HUD"));
        EXPECT_EQ(Played("click"), 1u);
        EXPECT_EQ(Shown("PlayerControls"), c.state == PlayerState::onFoot);
        EXPECT_EQ(Shown("VehicleCanvas"), c.state == PlayerState::onRide);
        EXPECT_EQ(Active("VehicleCanvas"), c.state == PlayerState::onRide);
        EXPECT_EQ(level().UseTimer, c.timed);
        EXPECT_EQ(Active("HUD/TimerPanel"), c.timed);
    }
}

// Pause stops time and the timer and puts up the popup with the native ad; resume restores
// them, restarting the timer only in a timed level.
TEST_F(GameManagerTest, PauseAndResume) {
    for (bool timed : {true, false}) {
        SCOPED_TRACE(timed);
        Open();
        level().isTimeTrial = timed;
        Play();
        Audio::ClearRequests();
        Tap("HUD/PauseButton");
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_FALSE(level().UseTimer);
        EXPECT_TRUE(Active("NativeAdCanvas/NativeAd"));
        EXPECT_TRUE(Shown("PopCanvas"));
        EXPECT_TRUE(Active("PopCanvas/PausePopup"));
        EXPECT_FALSE(Shown("HUD"));
        EXPECT_FALSE(Shown("PlayerControls"));
        EXPECT_EQ(Played("popup"), 1u);
        const float left = level().ObjectiveTimer;
        Seconds(3);
        EXPECT_FLOAT_EQ(level().ObjectiveTimer, left);

        Tap("PopCanvas/PausePopup/Resume");
        EXPECT_EQ(Time::timeScale, 1);
        EXPECT_FALSE(Active("NativeAdCanvas/NativeAd"));
        EXPECT_FALSE(Shown("PopCanvas"));
        EXPECT_FALSE(Active("PopCanvas/PausePopup"));
        EXPECT_TRUE(Shown("HUD"));
        EXPECT_TRUE(Shown("PlayerControls"));
        EXPECT_EQ(Played("click"), 1u);
        EXPECT_EQ(level().UseTimer, timed);
        Time::timeScale = 1;
    }
}

// A pause opened before OK was tapped starts the timer of a timed level on resume.
TEST_F(GameManagerTest, ResumingBeforeOkStartsTheTimerOfATimedLevel) {
    Open();
    Frames(1);
    game().OnPause();
    game().OnResume();
    EXPECT_TRUE(level().UseTimer);
}

// The popups come 2 s of game time after the call; the native ad is up from the call on. Stars
// go by the time left on the objective: below 5 s one, below 10 s two, else three; none in an
// untimed level.
TEST_F(GameManagerTest, SuccessShowsThePopupWithStarsTwoSecondsLater) {
    struct Case {
        bool timed;
        float left;
        int stars;
        int coins;  // 10 for the win and 10 a star; an untimed level pays as one star
    };
    const Case cases[] = {{true, 4.9f, 1, 20},  {true, 5, 2, 30},  {true, 7, 2, 30},
                          {true, 9.99f, 2, 30}, {true, 10, 3, 40}, {true, 30, 3, 40},
                          {true, 80, 3, 40},    {false, 30, 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.timed << " " << c.left);
        Open();
        level().isTimeTrial = c.timed;
        Play();
        level().UseTimer = false;  // the level manager stops it before declaring success
        level().ObjectiveTimer = c.left;
        const int before = PlayerPrefs::GetInt("MoneyAmount");
        game().onSuccess();
        // Paid at once, in the write that unlocks the next level.
        EXPECT_EQ(PlayerPrefs::GetInt("MoneyAmount"), before + c.coins);
        EXPECT_TRUE(Active("NativeAdCanvas/NativeAd"));
        EXPECT_TRUE(Active("EventCamera"));
        EXPECT_FALSE(Shown("HUD"));
        Seconds(2 - 1.0 / 60);
        EXPECT_FALSE(Active("PopCanvas/LevelUpPopup"));
        Frames(1);
        EXPECT_TRUE(Active("PopCanvas/LevelUpPopup"));
        EXPECT_TRUE(Shown("PopCanvas"));
        EXPECT_TRUE(Active("NativeAdCanvas/NativeAd"));
        const int stars = Active("PopCanvas/LevelUpPopup/Star1") +
                          Active("PopCanvas/LevelUpPopup/Star2") +
                          Active("PopCanvas/LevelUpPopup/Star3");
        EXPECT_EQ(stars, c.stars);
        EXPECT_EQ(Active("PopCanvas/LevelUpPopup/Star1"), c.stars >= 1);
        EXPECT_EQ(Active("PopCanvas/LevelUpPopup/Star2"), c.stars >= 2);
        EXPECT_EQ(Get<Text>("PopCanvas/LevelUpPopup/Coins").text,
                  "+" + std::to_string(c.coins) + " coins");
    }
}

// Winning level n unlocks level n + 1, once however often success is declared; replaying an
// earlier level unlocks nothing. Each visit of the level pays its coins once.
TEST_F(GameManagerTest, SuccessUnlocksTheNextLevel) {
    struct Case {
        int open, key, after;
    };
    for (const Case c : {Case{1, 1, 2}, Case{5, 2, 5}, Case{3, 3, 4}}) {
        SCOPED_TRACE(c.key);
        PlayerPrefs::SetInt("openlevel", c.open);
        PlayerPrefs::SetInt("key", c.key);
        Open();
        Frames(1);
        const int before = PlayerPrefs::GetInt("MoneyAmount");
        game().onSuccess();
        game().onSuccess();
        EXPECT_EQ(PlayerPrefs::GetInt("openlevel"), c.after);
        EXPECT_GE(game().coinsPaid, 20);
        EXPECT_EQ(PlayerPrefs::GetInt("MoneyAmount"), before + game().coinsPaid);
        EXPECT_EQ(PlayerPrefs::GetInt("key"), c.key);
    }
}

TEST_F(GameManagerTest, FailureShowsItsPopupTwoSecondsLaterAndKeepsTheProgress) {
    PlayerPrefs::SetInt("openlevel", 2);
    PlayerPrefs::SetInt("key", 2);
    Open();
    Play();
    Audio::ClearRequests();
    game().onFail();
    EXPECT_TRUE(Active("NativeAdCanvas/NativeAd"));
    EXPECT_FALSE(Shown("HUD"));
    Seconds(2 - 1.0 / 60);
    EXPECT_FALSE(Active("PopCanvas/LevelFailPopup"));
    Frames(1);
    EXPECT_TRUE(Active("PopCanvas/LevelFailPopup"));
    EXPECT_TRUE(Shown("PopCanvas"));
    EXPECT_TRUE(Audio::requests().empty()) << "the failure makes no sound of its own";
    EXPECT_EQ(PlayerPrefs::GetInt("openlevel"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("key"), 2);
}

// A failure reported after the win (a teacher's catch, a late fall) changes nothing: one popup.
TEST_F(GameManagerTest, AFailureAfterTheWinIsIgnored) {
    PlayerPrefs::SetInt("openlevel", 2);
    PlayerPrefs::SetInt("key", 2);
    Open();
    Play();
    game().onSuccess();
    Seconds(1);
    game().onFail();
    game().onFailResumable();
    Seconds(4);
    EXPECT_TRUE(Active("PopCanvas/LevelUpPopup"));
    EXPECT_FALSE(Active("PopCanvas/LevelFailPopup"));
    EXPECT_EQ(PlayerPrefs::GetInt("openlevel"), 3);
}

// The popups wait in game time: a pause holds them back.
TEST_F(GameManagerTest, ThePopupsWaitWhileTheGameIsPaused) {
    Open();
    Play();
    game().onFail();
    Time::timeScale = 0;
    Seconds(5);
    EXPECT_FALSE(Active("PopCanvas/LevelFailPopup"));
    Time::timeScale = 1;
    Seconds(2);
    EXPECT_TRUE(Active("PopCanvas/LevelFailPopup"));
}

TEST_F(GameManagerTest, DeveloperKeysEndTheLevel) {
    struct Case {
        const char* key;
        const char* popup;
    };
    for (const Case c :
         {Case{"1", "PopCanvas/LevelUpPopup"}, Case{"0", "PopCanvas/LevelFailPopup"}}) {
        SCOPED_TRACE(c.key);
        Open();
        Play();
        Input::QueueKey(c.key, true);
        Frames(1);
        EXPECT_FALSE(Active("NativeAdCanvas/NativeAd")) << "a release ends the level, not a press";
        Input::QueueKey(c.key, false);
        Frames(1);
        EXPECT_TRUE(Active("NativeAdCanvas/NativeAd"));
        Seconds(2);
        EXPECT_TRUE(Active(c.popup));
        EXPECT_FALSE(Active("PopCanvas/LevelUpPopup") && Active("PopCanvas/LevelFailPopup"));
    }
}

// Every moment's advert, for each set of placements that have a rewarded video: the first
// rewarded video of 2, 3, 4 that is there, else the moment's interstitial; the level skip looks
// at 0 to 4 and falls back on interstitial 1.
TEST_F(GameManagerTest, EachMomentShowsOneAdvertByItsChain) {
    auto chain = [&](const std::set<int>& have, int interstitial) {
        std::vector<std::string> out;
        for (int p : {2, 3, 4}) {
            out.push_back("IsRewardedVideoAvailable(" + std::to_string(p) + ")" +
                          (have.count(p) ? "" : " refused"));
            if (have.count(p)) {
                out.push_back("ShowRewardedVideo(" + std::to_string(p) + ")");
                return out;
            }
        }
        out.push_back("ShowInterstitial(" + std::to_string(interstitial) + ")");
        return out;
    };
    auto skipChain = [&](const std::set<int>& have) {
        std::vector<std::string> out;
        for (int p = 0; p < 5; ++p) {
            out.push_back("IsRewardedVideoAvailable(" + std::to_string(p) + ")" +
                          (have.count(p) ? "" : " refused"));
            if (have.count(p)) {
                out.push_back("ShowRewardedVideo(" + std::to_string(p) + ")");
                return out;
            }
        }
        out.push_back("ShowInterstitial(1)");
        return out;
    };
    struct Moment {
        const char* name;
        std::function<void()> act;
        int interstitial;  // -1: the level skip's own chain
    };
    const std::vector<Moment> moments = {
        {"StartOK", [&] { game().StartOK(); }, 0},
        {"OnPause", [&] { game().OnPause(); }, 1},
        {"onSuccess", [&] { game().onSuccess(); }, 3},
        {"onFail", [&] { game().onFail(); }, 4},
        {"onVideoSkip", [&] { game().onVideoSkip(); }, -1},
    };
    const std::set<int> sets[] = {{}, {2}, {3, 4}, {0, 1, 2, 3, 4}, {0}};
    for (const std::set<int>& have : sets) {
        for (const Moment& m : moments) {
            SCOPED_TRACE(::testing::Message()
                         << m.name << " with " << ::testing::PrintToString(have));
            // A level of its own for each: a level that has ended does not end again.
            Open();
            Frames(1);
            // Each moment on a quiet screen: an advert still up would refuse the next one.
            AdService::Instance().Reset();
            AdService::Instance().SetRewardedPlacements(have);
            m.act();
            EXPECT_THAT(Ads(), ElementsAreArray(m.interstitial < 0 ? skipChain(have)
                                                                   : chain(have, m.interstitial)));
        }
    }
}

// Next level (and a rewarded video that skips the level) chooses the next level when it is
// unlocked and lands on the level selection either way.
TEST_F(GameManagerTest, NextLevelGoesToTheLevelSelection) {
    struct Case {
        int open, key, keyAfter;
    };
    for (const Case c : {Case{1, 1, 1}, Case{3, 1, 2}, Case{2, 2, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.open << " " << c.key);
        PlayerPrefs::SetInt("openlevel", c.open);
        PlayerPrefs::SetInt("key", c.key);
        Open();
        Frames(1);
        game().ggggg();
        EXPECT_EQ(PlayerPrefs::GetInt("key"), c.keyAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("openlevel"), c.open);
        Frames(1);
        EXPECT_EQ(SceneManager::activeSceneName(), "levelselecion");
    }
}

TEST_F(GameManagerTest, PopupButtonsLoadTheirScenesWithoutTouchingTheProgress) {
    struct Case {
        const char* button;
        bool paused;
        const char* scene;
    };
    const Case cases[] = {
        {"PopCanvas/PausePopup/Retry", true, "1"},
        {"PopCanvas/PausePopup/Home", true, "Menu"},
        {"PopCanvas/LevelFailPopup/Retry", false, "1"},
        {"PopCanvas/LevelFailPopup/Home", false, "Menu"},
        {"PopCanvas/LevelUpPopup/Home", false, "Menu"},
        {"PopCanvas/LevelUpPopup/Next", false, "levelselecion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PlayerPrefs::SetInt("openlevel", 3);
        PlayerPrefs::SetInt("key", 2);
        Open();
        Play();
        const std::string popup = std::string(c.button).substr(0, std::string(c.button).rfind('/'));
        if (c.paused) game().OnPause();
        Obj(popup).SetActive(true);
        Get<Canvas>("PopCanvas").SetEnabled(true);
        Audio::ClearRequests();
        Tap(c.button);
        EXPECT_EQ(Played("click"), 1u);
        Frames(1);
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
        EXPECT_EQ(PlayerPrefs::GetInt("openlevel"), 3);
        const bool next = std::string(c.scene) == "levelselecion";
        EXPECT_EQ(PlayerPrefs::GetInt("key"), next ? 3 : 2);
        // Home from the pause leaves the time stopped for the menu to start again; a retry's
        // level starts it itself.
        EXPECT_EQ(Time::timeScale, c.paused && !next && std::string(c.scene) != "1" ? 0 : 1);
        Time::timeScale = 1;
    }
}

TEST_F(GameManagerTest, RateUsOpensTheStorePage) {
    Open();
    Frames(1);
    game().onRateUs();
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Application::openedURLs().back(), StorePage::Address());
    EXPECT_NE(StorePage::Address().find("/store/apps/details?id=com.Tovrinsk.brumbolt"),
              std::string::npos);
    game().OnRateUsLater();
    EXPECT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Played("click"), 2u);
}

TEST_F(GameManagerTest, HidingTheObjectiveListClosesItAndThePopupCanvas) {
    Open();
    Frames(1);
    Get<Canvas>("HUD").SetEnabled(true);
    hud().ObjectiveList->Show();
    ASSERT_TRUE(hud().ObjectiveList->isExpanded());
    Get<Canvas>("PopCanvas").SetEnabled(true);
    game().onHideObjective();
    EXPECT_FALSE(hud().ObjectiveList->isExpanded());
    EXPECT_FALSE(Shown("PopCanvas"));
}

// Each tap on the level skip registers once more; a video watched to the end skips the level
// once and withdraws every registration, and none outlives the game manager.
TEST_F(GameManagerTest, TheLevelSkipRunsOnceAndIsWithdrawn) {
    PlayerPrefs::SetInt("openlevel", 3);
    PlayerPrefs::SetInt("key", 1);
    Open();
    Frames(1);
    AdService& ads = AdService::Instance();
    ads.SetRewardedPlacements({1});
    game().onVideoSkip();
    ads.Advance(0.5);  // the player closes it early: no reward
    game().onVideoSkip();
    EXPECT_EQ(ads.rewardedHandlerCount(), 2u);
    ads.Advance(AdService::kRewardedSeconds);
    EXPECT_EQ(ads.rewardedHandlerCount(), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("key"), 2);
    PlayerPrefs::SetInt("key", 1);
    ads.ShowRewardedVideo(1);
    ads.Advance(AdService::kRewardedSeconds);
    EXPECT_EQ(PlayerPrefs::GetInt("key"), 1) << "a later video of the same scene skips nothing";
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "levelselecion");

    Open();
    Frames(1);
    game().onVideoSkip();
    EXPECT_EQ(ads.rewardedHandlerCount(), 1u);
    ASSERT_TRUE(scenes->LoadNow("Menu"));
    EXPECT_EQ(ads.rewardedHandlerCount(), 0u);
}

}  // namespace
}  // namespace bb::test
