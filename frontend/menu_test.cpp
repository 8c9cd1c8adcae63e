// The main menu, the mode buttons and the panel-closing buttons, on the game's own scenes.
#include "frontend/menu.h"

#include <gtest/gtest.h>

#include "frontend/frontend_test_support.h"
#include "frontend/selectmode.h"
#include "frontend/volume_setting.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/packages/store_page.h"
#include "platform/store/settings_store.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

void ExpectRequests(const std::vector<AdRequest>& expected) {
    const auto& got = AdService::Instance().requests();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(ToString(got[i]), ToString(expected[i]));
}

class MainMenu : public FrontDoorTest {
  protected:
    MainMenu() { Open("Menu"); }
    bool PopupUp() { return Obj("MenuCanvas/ExitPopup").activeSelf(); }
    void No() { Click("MenuCanvas/ExitPopup/Panel/No"); }
};

TEST_F(MainMenu, StartingUndoesAPausedLevel) {
    Time::timeScale = 0;
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Open("Menu");
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(MainMenu, PlayShowsTheInterstitialThenGoesToTheLevelSelection) {
    Click("MenuCanvas/Play");
    ExpectRequests({{AdCall::ShowInterstitial, 3, true}});
    Frames(1);
    EXPECT_EQ(Scene(), "levelselecion");
    EXPECT_TRUE(AdService::Instance().showing()) << "the advert plays on over the next scene";
}

TEST_F(MainMenu, RateOpensTheStorePage) {
    Click("MenuCanvas/Rate");
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Application::openedURLs()[0], StorePage::Address());
    EXPECT_EQ(Application::openedURLs()[0],
              "https://play.google.com/store/apps/details?id=com.Tovrinsk.brumbolt");
}

TEST_F(MainMenu, ExitAsksWithAnInterstitialAndThePopup) {
    EXPECT_FALSE(PopupUp());
    Click("MenuCanvas/Exit");
    ExpectRequests({{AdCall::ShowInterstitial, 0, true}});
    EXPECT_TRUE(PopupUp());
    Click("MenuCanvas/ExitPopup/Panel/Yes");
    EXPECT_TRUE(Application::quitRequested());
}

// No leaves the popup up for one second of game time.
TEST_F(MainMenu, NoHidesThePopupOneSecondLater) {
    Click("MenuCanvas/Exit");
    No();
    Frames(59);
    EXPECT_TRUE(PopupUp());
    Frames(1);
    EXPECT_FALSE(PopupUp());
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(MainMenu, YesWithinTheSecondAfterNoStillQuits) {
    Click("MenuCanvas/Exit");
    No();
    Frames(30);
    Click("MenuCanvas/ExitPopup/Panel/Yes");
    EXPECT_TRUE(Application::quitRequested());
    // Where quitting takes a moment, the popup still closes when its second is up.
    engine->quitRequested = false;
    Frames(30);
    EXPECT_FALSE(PopupUp());
}

// Each press of no runs its own close: a popup reopened in between is closed by the later one.
TEST_F(MainMenu, TwoNosCloseThePopupTwice) {
    Click("MenuCanvas/Exit");
    No();
    Frames(30);
    No();
    Frames(30);
    EXPECT_FALSE(PopupUp());
    Click("MenuCanvas/Exit");
    Frames(29);
    EXPECT_TRUE(PopupUp());
    Frames(1);
    EXPECT_FALSE(PopupUp());
}

class Modes : public FrontDoorTest {};

TEST_F(Modes, EachButtonStoresItsModeAndGoesToLoading) {
    struct Case {
        std::string scene, button;
        int clowns;
        bool clicked;
    };
    const Case cases[] = {
        {"characterselection", "ModeSelection/Easy", 2, true},
        {"characterselection", "ModeSelection/Medium", 3, false},
        {"characterselection", "ModeSelection/Difficult", 4, false},
        {"levelselecion", "LevelSelection/Modes/Easy", 2, true},
        {"levelselecion", "LevelSelection/Modes/Medium", 3, false},
        {"levelselecion", "LevelSelection/Modes/Difficult", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PlayerPrefs::SetInt("clowns", c.clowns == 4 ? 2 : 4);  // an earlier choice is overwritten
        Open(c.scene);
        Debug::Clear();
        Click(c.button);
        EXPECT_EQ(Get<selectmode>(c.button.substr(0, c.button.rfind('/'))).speed, c.clowns);
        EXPECT_EQ(PlayerPrefs::GetInt("clowns"), c.clowns);
        EXPECT_EQ(Debug::Contains("clicked"), c.clicked);
        Frames(1);
        EXPECT_EQ(Scene(), "Loading");
    }
}

// Progress left by an older game may name a level past the last one with content: the mode
// buttons play a level that exists.
TEST_F(Modes, TheButtonsPlayALevelThatExists) {
    struct Case {
        int stored, played;
    };
    for (const Case c : {Case{19, 18}, Case{0, 1}, Case{5, 5}}) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetInt("openlevel", 12);
        PlayerPrefs::SetInt("key", c.stored);
        Open("levelselecion");
        Click("LevelSelection/Modes/Easy");
        EXPECT_EQ(PlayerPrefs::GetInt("key"), c.played);
        Frames(1);
        EXPECT_EQ(Scene(), "Loading");
    }
}

TEST_F(Modes, TheScreenMirrorsTheStoredModeAndWritesNoneItself) {
    Open("characterselection");
    EXPECT_EQ(Get<selectmode>("ModeSelection").speed, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("clowns"));
    PlayerPrefs::SetInt("clowns", 3);
    Open("characterselection");
    EXPECT_EQ(Get<selectmode>("ModeSelection").speed, 3);
}

TEST_F(Modes, BackGoesToTheLevelSelection) {
    Open("characterselection");
    Click("ModeSelection/Back");
    Frames(1);
    EXPECT_EQ(Scene(), "levelselecion");
}

// "exit" and "exit1" close the panel they sit on; the second also lets time run again.
TEST_F(FrontDoorTest, PanelCloseButtons) {
    Load(R"({ "scene": "Panels", "objects": [
      { "name": "Plain", "components": [ { "type": "exit" } ], "children": [ { "name": "Inside" } ] },
      { "name": "Pausing", "components": [ { "type": "exit1" } ] } ] })");
    auto press = [&](const std::string& path) { Obj(path).SendMessage("exitt"); };
    Time::timeScale = 0;
    press("Plain");
    EXPECT_FALSE(Obj("Plain").activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    press("Pausing");
    EXPECT_FALSE(Obj("Pausing").activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
}

// The volume slider opens at the stored volume (full on a first run, and for a stored value out
// of range), and a move sets the sound and the store at once.
TEST_F(MainMenu, TheVolumeSliderSetsAndKeepsTheVolume) {
    Slider& slider = Get<Slider>("MenuCanvas/Volume");
    EXPECT_FLOAT_EQ(slider.value(), 1);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 1);
    slider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    struct Case {
        float stored, opens;
    };
    for (Case c : {Case{0.25f, 0.25f}, Case{0, 0}, Case{7, 1}, Case{-2, 1}}) {
        PlayerPrefs::SetFloat("volume", c.stored);
        Audio::SetMasterVolume(0.5f);
        Open("Menu");
        EXPECT_FLOAT_EQ(Get<Slider>("MenuCanvas/Volume").value(), c.opens) << c.stored;
        EXPECT_FLOAT_EQ(Audio::masterVolume(), c.opens) << c.stored;
    }
}

// The level selection has a back button on screen, beside the Escape key, that leads to the menu.
TEST_F(MainMenu, TheLevelSelectionHasABackButton) {
    Open("levelselecion");
    Click("LevelSelection/Back");
    Frames(2);
    EXPECT_EQ(Scene(), "Menu");
}

}  // namespace
}  // namespace bb::test
