// The game's own level scene, played as the headless runner plays it: each of the twelve
// levels opens with its objectives and description, OK starts the timer, and the developer
// keys end it in the success or the failure popup, whose buttons lead on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "level/follow_camera_rig.h"
#include "level/level_test_fixture.h"
#include "level/third_person_controller.h"
#include "platform/core/input.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/ui/slider.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// The heading of v along the ground, one unit long. Height is dropped before normalising so that a
// camera tilted down still gives a full-length heading; v needs some horizontal part, since a
// vertical one leaves zero length to divide by.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return glm::normalize(v);
}

class LevelSceneTest : public LevelTest {
  protected:
    LevelSceneTest() {
        scenes.reset();
        scenes =
            std::make_unique<SceneManager>(*engine, std::string(BB_SOURCE_DIR) + "/assets", true);
    }
    // The level chosen in the store, as the level selection leaves it, then its scene; level 1's
    // tutorial pages were seen on an earlier run.
    void OpenLevel(int n, int open = 18) {
        PlayerPrefs::SetInt("p1", 1);
        PlayerPrefs::SetInt("openlevel", open);
        PlayerPrefs::SetInt("key", n);
        Open();
        Frames(1);
    }
    LevelManager& current() { return *LevelManager::instance; }
    std::string Path(const LevelManager& lm) { return lm.gameObject().path(); }
    void Release(const char* key) {
        Input::QueueKey(key, true);
        Frames(1);
        Input::QueueKey(key, false);
        Frames(1);
    }
    int Stars() {
        return Active("PopCanvas/LevelUpPopup/Star1") + Active("PopCanvas/LevelUpPopup/Star2") +
               Active("PopCanvas/LevelUpPopup/Star3");
    }
};

TEST_F(LevelSceneTest, EachLevelOpensWithItsOwnObjectives) {
    for (int n = 1; n <= 18; ++n) {
        SCOPED_TRACE(n);
        OpenLevel(n);
        ASSERT_TRUE(LevelManager::instance);
        LevelManager& lm = current();
        EXPECT_EQ(Path(lm), "Levels/Level" + std::to_string(n) + "/LevelManager");
        EXPECT_EQ(engine->FindAllWithTag("LevelManager").size(), 1u);
        EXPECT_EQ(lm.getLevelNumber(), n);
        EXPECT_GT(lm.ObjectiveCount, 0);
        EXPECT_EQ(static_cast<int>(hud().ObjectiveList->options.size()), lm.ObjectiveCount);
        EXPECT_FALSE(lm.ObjectiveName.empty());
        EXPECT_FALSE(lm.LevelDescription.empty());
        EXPECT_GE(lm.LDTime, 1.5 + 0.05 * lm.LevelDescription.size()) << "time to read it all";
        // A riding start puts the car on the start and the monster in it.
        const bool riding = lm.PlayerStartState == PlayerState::onRide;
        EXPECT_TRUE(math::Approximately(
            (riding ? *lm.Playervehicle : Obj("Monster")).transform().position(),
            Obj("Levels/Level" + std::to_string(n) + "/Start").transform().position(), 0.05f));
        EXPECT_EQ(lm.Player->activeSelf(), !riding);
        if (lm.UseLevelStartCutscene) {
            EXPECT_TRUE(Active("LevelStartCutsceneCamera"));
            EXPECT_TRUE(Active("SkipCanvas/CutSceneSkip"));
        }
        EXPECT_TRUE(Debug::Contains("Level" + std::to_string(n)));
    }
}

// Level 1: the description typed out, the plain timer, OK, the padded timer, and key 1.
TEST_F(LevelSceneTest, LevelOneFromStartToSuccess) {
    OpenLevel(1, 1);
    LevelManager& lm = current();
    EXPECT_EQ(lm.ObjectiveName, "ReachTower");
    EXPECT_EQ(TimerText(), "1 : 0");
    Until([&] { return Active("PopCanvas/LD"); });
    const double typingFrom = Time::time;
    Until([&] { return !lm.currentText.empty(); });
    EXPECT_NEAR(Time::time - typingFrom, 1.5, 1e-6);
    Until([&] { return lm.currentText == lm.LevelDescription; });
    // The first letter already stands at 1.5 s, so only the remaining ones add time: 21 letters
    // are complete after 1.5 + 20 * 0.05 = 2.5 s.
    EXPECT_NEAR(Time::time - typingFrom, 1.5 + 0.05 * (lm.LevelDescription.size() - 1), 1e-6);
    EXPECT_EQ(Get<Text>("PopCanvas/LD/Description").text, lm.LevelDescription);
    Until([&] { return Active("PopCanvas/StartOK"); });
    EXPECT_FALSE(lm.UseTimer);
    EXPECT_EQ(TimerText(), "1 : 0");
    Tap("PopCanvas/StartOK");
    Frames(1);
    EXPECT_TRUE(lm.UseTimer);
    // One frame of play takes the minute just below 60 s, so the whole seconds read 59. The
    // running timer pads its numbers; the text before OK does not.
    EXPECT_EQ(TimerText(), " 00 : 59");
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_TRUE(Shown("PlayerControls"));

    Release("1");
    EXPECT_EQ(PlayerPrefs::GetInt("openlevel"), 2);
    // Pins the popup's delay to a frame: after 119 frames at 60 a second it is still hidden, and
    // the 120th brings it.
    Seconds(2 - 1.0 / 60);
    EXPECT_FALSE(Active("PopCanvas/LevelUpPopup"));
    Frames(1);
    EXPECT_TRUE(Active("PopCanvas/LevelUpPopup"));
    EXPECT_TRUE(Active("EventCamera"));
}

// Any success stops the timer, the developer key's too: the stars count the time left then.
TEST_F(LevelSceneTest, StarsByTheTimeLeft) {
    struct Case {
        float left;
        int stars;
    };
    for (const Case c : {Case{4.9f, 1}, Case{7, 2}, Case{30, 3}}) {
        SCOPED_TRACE(c.left);
        OpenLevel(1);
        Play();
        // Release runs two frames while the timer still counts, so 2/60 s is added up front: 4.9
        // is set as about 4.933 and is back at 4.9 when the success stops it. The wait for the
        // popup must not lower it further.
        current().ObjectiveTimer = c.left + 2.0f / 60;
        Release("1");
        Until([&] { return Active("PopCanvas/LevelUpPopup"); });
        EXPECT_NEAR(current().ObjectiveTimer, c.left, 1e-3);
        EXPECT_EQ(Stars(), c.stars);
    }
}

TEST_F(LevelSceneTest, KeyZeroFailsAndThePopupsLeadOn) {
    struct Case {
        const char* key;
        const char* button;
        int open;
        const char* scene;
        int keyAfter;
    };
    // Only Next moves the stored level on, from 2 to 3. Retry loads scene "1" again with "key"
    // still at 2, so the same level comes back.
    const Case cases[] = {
        {"0", "PopCanvas/LevelFailPopup/Retry", 3, "1", 2},
        {"0", "PopCanvas/LevelFailPopup/Home", 3, "Menu", 2},
        {"1", "PopCanvas/LevelUpPopup/Next", 2, "levelselecion", 3},
        {"1", "PopCanvas/LevelUpPopup/Home", 2, "Menu", 2},
        {"1", "PopCanvas/LevelUpPopup/Retry", 2, "1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OpenLevel(2, c.open);
        Until([&] { return Active("PopCanvas/StartOK"); });
        Tap("PopCanvas/StartOK");
        Release(c.key);
        const std::string popup = std::string(c.button).substr(0, std::string(c.button).rfind('/'));
        Seconds(2 - 1.0 / 60);
        EXPECT_FALSE(Active(popup));
        Frames(1);
        ASSERT_TRUE(Active(popup));
        Tap(c.button);
        Frames(2);
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
        EXPECT_EQ(PlayerPrefs::GetInt("key"), c.keyAfter);
    }
}

TEST_F(LevelSceneTest, NextAfterTheLastLevelLeadsToTheLevelSelectionWithNothingPastIt) {
    OpenLevel(18, 18);
    Play();
    Release("1");
    Until([&] { return Active("PopCanvas/LevelUpPopup"); });
    Tap("PopCanvas/LevelUpPopup/Next");
    Frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "levelselecion");
    EXPECT_EQ(PlayerPrefs::GetInt("openlevel"), 18);
    EXPECT_EQ(PlayerPrefs::GetInt("key"), 18);
}

TEST_F(LevelSceneTest, AStoredLevelWithNoContentReturnsToTheLevelSelection) {
    for (int key : {19, 0}) {
        SCOPED_TRACE(key);
        Debug::Clear();
        OpenLevel(key, 18);
        Frames(1);
        EXPECT_EQ(SceneManager::activeSceneName(), "levelselecion");
        EXPECT_EQ(Debug::Count("Level " + std::to_string(key) +
                               " has no content; back to the level selection"),
                  1u);
    }
}

TEST_F(LevelSceneTest, AWatchedSkipOpensTheNextLevelForGoodAndChoosesIt) {
    AdService::Instance().SetRewardedPlacements({2});
    OpenLevel(2, 2);
    Play();
    Release("0");
    Until([&] { return Active("PopCanvas/LevelFailPopup"); });
    Tap("PopCanvas/LevelFailPopup/SkipLevel");
    // Carries the ad service through the full length of a rewarded ad, which is what earns the
    // skip.
    AdService::Instance().Advance(AdService::kRewardedSeconds);
    Frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "levelselecion");
    EXPECT_EQ(PlayerPrefs::GetInt("openlevel"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("key"), 3);
}

TEST_F(LevelSceneTest, ASuccessByTheDeveloperKeyStopsTheTimer) {
    OpenLevel(1);
    Play();
    ASSERT_TRUE(current().isTimeTrial);
    ASSERT_TRUE(current().UseTimer);
    Release("1");
    // Waits 5 s past the time that was left. A timer still running would reach zero on the way and
    // bring up the failure popup.
    Seconds(current().ObjectiveTimer + 5);
    EXPECT_FALSE(current().UseTimer);
    EXPECT_TRUE(Active("PopCanvas/LevelUpPopup"));
    EXPECT_FALSE(Active("PopCanvas/LevelFailPopup"));
}

// The monster walks with the keys seen from its camera, the camera follows, and taking the
// controls away stops it.
TEST_F(LevelSceneTest, TheMonsterWalksAndStopsWhenTheControlsAreTaken) {
    OpenLevel(1);
    Play();
    const Transform& monster = Obj("Monster").transform();
    const Transform& camera = Obj("PlayerCamera").transform();
    Seconds(1);
    const Vector3 from = monster.position();
    // W stays down until its release is queued further on, across the hiding and showing of the
    // controls. So the stop in between comes from the controls being taken, and the walk resumes
    // without a new press.
    Input::QueueKey("W", true);
    Seconds(1);
    const Vector3 walked = monster.position() - from;
    EXPECT_GT(glm::length(Vector3(walked.x, 0, walked.z)), 4);
    EXPECT_NEAR(monster.position().y, from.y, 0.1) << "on the ground";
    EXPECT_GT(Get<ThirdPersonController>("Monster").speed, 1);
    const auto& rig = Get<FollowCameraRig>("PlayerCamera");
    // The camera's straight-line distance when settled, from its distance back and its height up:
    // 4 and 3 give 5. The extra 1.5 leaves room for it to trail a walking monster.
    const float resting = std::sqrt(rig.distance * rig.distance + rig.height * rig.height);
    EXPECT_LT(glm::length(camera.position() - monster.position()), resting + 1.5f)
        << "the camera follows";

    hud().onhideControl();
    const Vector3 held = monster.position();
    Seconds(1);
    EXPECT_LT(glm::length(monster.position() - held), 0.05f);
    hud().onshowcontrol();
    Seconds(0.5);
    EXPECT_GT(glm::length(monster.position() - held), 1);
    Input::QueueKey("W", false);
    Seconds(0.5);

    // A finger on the joystick pushing up walks it away from the camera too.
    const ScreenRect area = ui::RectOf(Obj("PlayerControls/Joystick"));
    const Vector3 ahead = Flat(camera.forward());
    events->PointerDown(area.center().x, area.center().y);
    // Screen y grows downwards, so subtracting the height pushes the finger up, beyond the
    // joystick's top edge.
    events->PointerMove(area.center().x, area.center().y - area.height);
    Frames(1);
    const Vector3 start = monster.position();
    Seconds(0.5);
    events->PointerUp(area.center().x, area.center().y - area.height);
    Frames(1);
    // The heading is one unit long, so the dot product is the ground covered away from the camera;
    // sideways drift adds nothing.
    EXPECT_GT(glm::dot(monster.position() - start, ahead), 2);
    const Vector3 stopped = monster.position();
    Seconds(0.5);
    EXPECT_LT(glm::length(monster.position() - stopped), 0.05f) << "letting go stops it";
}

// Buttons that can be on screen together never overlap, so a thumb meant for one never lands on
// the other: the driving buttons, and the on-foot ones of the fighting levels.
TEST_F(LevelSceneTest, ButtonsShownTogetherDoNotOverlap) {
    OpenLevel(1);
    const std::pair<const char*, const char*> pairs[] = {
        {"VehicleCanvas/GetOutOfCar", "VehicleCanvas/Gas"},
        {"VehicleCanvas/GetOutOfCar", "VehicleCanvas/Brake"},
        {"VehicleCanvas/Brake", "VehicleCanvas/Gas"},
        {"HUD/ActionButton", "PlayerControls/Attacks/Attack3"},
        {"HUD/ActionButton", "PlayerControls/SitInCar"},
        {"HUD/ActionButton", "HUD/Minimap"},
        {"HUD/ActionButton", "PlayerControls/Attacks/Attack2"},
        {"PlayerControls/SitInCar", "PlayerControls/Attacks/Attack2"},
        {"PlayerControls/SitInCar", "PlayerControls/Attacks/Attack3"},
        {"PlayerControls/SitInCar", "PlayerControls/Joystick"},
    };
    for (auto [a, b] : pairs) {
        const ScreenRect ra = ui::RectOf(Obj(a)), rb = ui::RectOf(Obj(b));
        // Two rectangles are apart when one ends before the other begins along x or y. Edges that
        // touch pass: one ending at x 200 and one starting at 200 do not overlap.
        const bool apart = ra.x + ra.width <= rb.x || rb.x + rb.width <= ra.x ||
                           ra.y + ra.height <= rb.y || rb.y + rb.height <= ra.y;
        EXPECT_TRUE(apart) << a << " overlaps " << b;
    }
}

// The pause panel holds the volume too: it opens at the stored volume, and a move is heard at
// once and kept for the next level and the next run. It sits clear of the panel's buttons.
TEST_F(LevelSceneTest, ThePausePanelSetsTheVolumeLive) {
    PlayerPrefs::SetFloat("volume", 0.5f);
    OpenLevel(2);
    Play();
    Tap("HUD/PauseButton");
    ASSERT_TRUE(Obj("PopCanvas/PausePopup/Volume").activeInHierarchy());
    Frames(1);
    Slider& slider = Get<Slider>("PopCanvas/PausePopup/Volume");
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    slider.SetValue(0.2f);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.2f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.2f);
    const ScreenRect v = ui::RectOf(Obj("PopCanvas/PausePopup/Volume"));
    for (const char* b : {"Resume", "Retry", "Home"}) {
        const ScreenRect r = ui::RectOf(Obj(std::string("PopCanvas/PausePopup/") + b));
        EXPECT_TRUE(v.y >= r.y + r.height || r.y >= v.y + v.height) << b;
    }
}

// A walker on the level's ground reaches a point ten units off whether it starts at the world's
// origin or a step away from it.
TEST_F(LevelSceneTest, AWalkerFromTheOriginReachesItsDestination) {
    const Vector3 starts[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    for (const Vector3& start : starts) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{start.x, start.y, start.z}));
        OpenLevel(1);
        auto walker = GameObject::Create("Walker");
        walker->transform().SetPosition(start);
        NavMeshAgent& agent = walker->AddComponent<NavMeshAgent>();
        Frames(1);
        const Vector3 goal{10, 0, 0};
        ASSERT_TRUE(agent.SetDestination(goal));
        // Ten units in 6 s asks for an average of about 1.7 units a second.
        Seconds(6);
        Vector3 off = walker->transform().position() - goal;
        off.y = 0;
        EXPECT_LT(glm::length(off), 0.2f);
        EXPECT_LT(agent.remainingDistance, 0.2f);
    }
}

}  // namespace
}  // namespace bb::test
