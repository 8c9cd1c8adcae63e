// The tutorial pages over the small level scene, and the two level-end triggers.
#include <gtest/gtest.h>

#include <string>

#include "level/level_test_fixture.h"
#include "platform/anim/animator.h"
#include "platform/physics/box_collider.h"
#include "progression/levelcomp.h"
#include "progression/levlup.h"
#include "progression/tutoruial.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// Build reassigns every member, so a test can call it once per case in a loop and go on with the
// new objects.
class TutorialTest : public LevelTest {
  protected:
    // The level scene with the tutorial canvas (three pages) sitting over the play canvas.
    void Build(int seen) {
        // Written before the scene runs, because tutoruial::Start copies "p1" into p once and a
        // later change would not reach that instance.
        PlayerPrefs::SetInt("p1", seen);
        Open();
        canv = GameObject::Create("TutorialCanvas");
        // The pages start switched off, so a page that Page() reports was turned on by the
        // tutorial and not by this setup.
        for (auto* page : {&t1, &t2, &t3}) {
            *page = GameObject::Create("Page", &canv->transform());
            (*page)->SetActive(false);
        }
        tutorial = &canv->AddComponent<tutoruial>();
        tutorial->t1 = t1;
        tutorial->t2 = t2;
        tutorial->t3 = t3;
        tutorial->canv = canv;
        tutorial->canvs = &Obj("PlayerControls");
        // Start and then Update have to run before a test looks: Start freezes the game, and
        // Update either shows the first page or dismisses the canvas.
        Frames(2);
    }
    // Which page is up: 1, 2, 3, or 0 for none.
    int Page() {
        // Finishing hides the canvas but leaves the last page's own flag on, so without this check
        // a finished tutorial would read as page 3.
        if (!canv->activeInHierarchy()) return 0;
        return t1->activeSelf() ? 1 : t2->activeSelf() ? 2 : t3->activeSelf() ? 3 : 0;
    }
    // nextt only raises a count and Update picks the page from it, so all the presses here land in
    // one frame: Next(2) from page 1 goes to page 3.
    void Next(int presses = 1) {
        for (int i = 0; i < presses; ++i) tutorial->nextt();
        Frames(1);
    }

    Ref<GameObject> canv, t1, t2, t3;
    Ref<tutoruial> tutorial;
};

TEST_F(TutorialTest, AFirstRunIsFrozenUntilThePagesAreThroughThenTheOpeningRunsAgain) {
    Build(0);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(Page(), 1);
    EXPECT_FALSE(Active("PlayerControls"));
    Next();
    EXPECT_EQ(Page(), 2);
    Next();
    EXPECT_EQ(Page(), 3);
    EXPECT_EQ(Time::timeScale, 0);
    // Blanked so that the "1 : 30" expected below must have been written after this point.
    Get<Text>("HUD/TimerPanel/TimeText").text = "";
    Next();
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(canv->activeSelf());
    EXPECT_TRUE(Active("PlayerControls"));
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("p1"), 1);
    EXPECT_EQ(TimerText(), "1 : 30");  // the opening reset the timer of objective A
    Until([&] { return Obj("PopCanvas/StartOK").activeInHierarchy(); });
}

// With "p1" at 1 the first Update takes its early branch, so ShowPage is not reached.
TEST_F(TutorialTest, ALaterRunShowsNoPage) {
    Build(1);
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(canv->activeSelf());
    EXPECT_TRUE(Active("PlayerControls"));
    EXPECT_EQ(Time::timeScale, 1);
}

// Presses handled in one frame skip pages; any number past the last page ends the tutorial.
TEST_F(TutorialTest, PressesInOneFrameSkipPagesAndNeverLeaveTheGameFrozen) {
    const struct {
        int before;   // single presses first
        int at_once;  // then this many in one frame
        int page;     // 0: finished
    } cases[] = {{0, 2, 3}, {1, 2, 0}, {2, 2, 0}, {2, 3, 0}, {0, 5, 0}};
    // For {1, 2, 0} the count goes to 1, then to 3, and the tutorial ends; for {2, 3, 0} it jumps
    // from 2 to 5 and ends too. {0, 2, 3} stops at count 2, still frozen and with "p1" still 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << " then " << c.at_once);
        Build(0);
        for (int i = 0; i < c.before; ++i) Next();
        Next(c.at_once);
        EXPECT_EQ(Page(), c.page);
        EXPECT_EQ(Time::timeScale, c.page ? 0 : 1);
        EXPECT_EQ(PlayerPrefs::GetInt("p1"), c.page ? 0 : 1);
    }
}

TEST_F(TutorialTest, APauseAfterTheTutorialHolds) {
    // The two values cover both ways out of the tutorial. Either way the component must disable
    // itself, or its next Update would put the time scale back to 1 within the ten frames below.
    for (int seen : {0, 1}) {
        SCOPED_TRACE(seen);
        Build(seen);
        if (!seen) Next(3);
        Play();
        game().OnPause();
        Frames(10);
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_TRUE(Active("PopCanvas/PausePopup"));
    }
}

TEST_F(TutorialTest, LevelcompWinsTheLevelWhenItStarts) {
    Build(1);
    Play();
    Ref<GameObject> marker = GameObject::Create("End");
    // Switched off before the component is added, so levelcomp does not start during the five
    // frames and the ad can only follow the activation.
    marker->SetActive(false);
    marker->AddComponent<levelcomp>();
    Frames(5);
    EXPECT_FALSE(Active("NativeAdCanvas/NativeAd"));
    marker->SetActive(true);
    Frames(1);
    EXPECT_TRUE(Active("NativeAdCanvas/NativeAd"));
    Seconds(2.1);
    EXPECT_TRUE(Active("PopCanvas/LevelUpPopup"));
}

TEST_F(TutorialTest, LevlupWinsOnlyForThePushCollider) {
    const struct {
        const char* tag;
        bool wins;
    } cases[] = {{"P", true}, {"Player", false}, {"p", false}, {"P ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        Build(1);
        Play();
        Ref<GameObject> dad = GameObject::Create("Dad");
        Ref<GameObject> volume = GameObject::Create("LevelUp");
        levlup& trigger = volume->AddComponent<levlup>();
        trigger.dad = &dad->AddComponent<Animator>();
        Ref<GameObject> body = GameObject::Create("Body");
        body->SetTag(c.tag);
        // The handler is called directly, so no physics step or overlapping shapes are needed.
        trigger.OnTriggerEnter(body->AddComponent<BoxCollider>());
        EXPECT_EQ(Active("NativeAdCanvas/NativeAd"), c.wins);
        // The wait runs for the losing tags as well, so a popup that came late would be caught.
        Seconds(2.1);
        EXPECT_EQ(Active("PopCanvas/LevelUpPopup"), c.wins);
    }
}

}  // namespace
}  // namespace bb::test
