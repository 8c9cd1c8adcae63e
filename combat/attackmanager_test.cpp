// The monster's three attacks in game time: what happens at the press, through the 1.8 s
// wind-up and at the blow, all three at once, a pause in the middle, and the sound delays.
#include "combat/attackmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/packages/destructible.h"
#include "platform/packages/melee_damage_area.h"
#include "platform/ui/image.h"
#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// Opens one scene for all the tests: the monster at the origin, a target with its damage area 3
// units in front and another pair 3 units behind. The areas have a radius of 1.5 and lie 6 units
// apart, so the hit counts of Front and Back tell which area struck. With 1000 hit points against
// a damage of 10, the targets outlast every blow. Only B1 carries a cooldown fill, and Arms
// mirrors the monster's animator.
class AttackTest : public EngineTest {
  protected:
    AttackTest() {
        Load(R"({ "scene": "T", "objects": [
        { "id": "monster", "name": "Monster", "tag": "Player", "components": [
            { "type": "Animator", "fields": { "controller": { "layers": [ { "name": "Base",
                "states": [ { "name": "Idle", "loop": true }, { "name": "Punch", "length": 1.8 },
                            { "name": "Stomp", "length": 1.8 } ] } ] } } },
            { "type": "attackmanager", "fields": {
                "hands": { "ref": "hands", "component": "Transform" },
                "attackrradious": { "ref": "area1" }, "animname": "Punch",
                "a1particle": { "template": "TestPuff" }, "AT1BUT": { "ref": "b1", "component": "Button" },
                "attackrradious2": { "ref": "area2" }, "animname2": "Stomp",
                "a2particle": { "template": "TestPuff" }, "AT2BUT": { "ref": "b2", "component": "Button" },
                "AT3BUT": { "ref": "b3", "component": "Button" },
                "jump": { "ref": "jump", "component": "AudioSource" },
                "a1": { "ref": "s1", "component": "AudioSource" },
                "a2": { "ref": "s2", "component": "AudioSource" } } } ],
          "children": [
            { "id": "hands", "name": "Hands", "transform": { "position": [0, 1, 1.5] } },
            { "id": "s1", "name": "A1", "components": [ { "type": "AudioSource", "fields": { "playOnAwake": false } } ] },
            { "id": "s2", "name": "A2", "components": [ { "type": "AudioSource", "fields": { "playOnAwake": false } } ] },
            { "id": "jump", "name": "Jump", "components": [ { "type": "AudioSource", "fields": { "playOnAwake": false } } ] } ] },
        { "id": "area1", "name": "Area1", "transform": { "position": [0, 0, 3] },
          "components": [ { "type": "MeleeDamageArea", "fields": { "radius": 1.5, "damage": 10 } } ] },
        { "id": "area2", "name": "Area2", "transform": { "position": [0, 0, -3] },
          "components": [ { "type": "MeleeDamageArea", "fields": { "radius": 1.5, "damage": 10 } } ] },
        { "name": "Front", "transform": { "position": [0, 0, 3] }, "components": [
            { "type": "BoxCollider" }, { "type": "Destructible", "fields": { "hitPoints": 1000 } } ] },
        { "name": "Back", "transform": { "position": [0, 0, -3] }, "components": [
            { "type": "BoxCollider" }, { "type": "Destructible", "fields": { "hitPoints": 1000 } } ] },
        { "id": "b1", "name": "B1", "components": [ { "type": "Button" },
            { "type": "AttackCooldown", "fields": { "button": { "ref": "b1", "component": "Button" },
                "fill": { "ref": "fill1", "component": "Image" } } } ],
          "children": [ { "id": "fill1", "name": "Fill", "components": [ { "type": "Image" } ] } ] },
        { "name": "Arms", "components": [
            { "type": "Animator", "fields": { "controller": { "layers": [ { "name": "Base",
                "states": [ { "name": "Rest" }, { "name": "Punch", "length": 1.8, "rotation": [-90, 0, 0] } ] } ] } } },
            { "type": "PoseMirror", "fields": { "source": { "ref": "monster", "component": "Animator" },
                "layer": "Base", "rest": "Rest" } } ] },
        { "id": "b2", "name": "B2", "components": [ { "type": "Button" } ] },
        { "id": "b3", "name": "B3", "components": [ { "type": "Button" } ] } ] })");
        // Gets the scene running before a test notes its start time or presses anything.
        Frames(2);
    }
    attackmanager& attacks() { return Get<attackmanager>("Monster"); }
    bool Ready(const char* button) { return Get<Button>(button).interactable; }
    int Hits(const char* target) { return Get<Destructible>(target).hitsTaken; }
    // Counts the copies made from the effect template, which stand at the root of the scene under
    // the name "Puff". One already marked for destruction is left out, as it may still be listed.
    int Effects() {
        int n = 0;
        for (auto& root : engine->scene().roots())
            if (root->name() == "Puff" && !root->pendingDestroy()) ++n;
        return n;
    }
    // Frames until the button is back; the game time from `since` when it was.
    double UntilReady(const char* button, double since) {
        while (!Ready(button)) Frames(1);
        // Time moves in whole frames, so this is the time of the first frame in which the button
        // was seen ready. Call it after the press: a button that is still ready ends the loop at
        // once.
        return Time::time - since;
    }
};

TEST_F(AttackTest, AttackOneWindsUpThenStrikesAndShowsItsEffectAsTheButtonReturns) {
    const double pressed = Time::time;
    attacks().attack1();
    EXPECT_EQ(Get<Animator>("Monster").GetCurrentStateName(), "Punch");
    EXPECT_FALSE(Ready("B1"));
    EXPECT_TRUE(Ready("B2") && Ready("B3"));
    // Stops two frames short of the blow to show that nothing comes early; UntilReady then steps
    // through the rest.
    Seconds(1.8 - 2 * dt);
    EXPECT_FALSE(Ready("B1"));
    EXPECT_EQ(Hits("Front"), 0);
    EXPECT_EQ(Effects(), 0);
    // Half a frame of tolerance allows only the frame that falls on 1.8 s; one frame early or late
    // fails.
    EXPECT_NEAR(UntilReady("B1", pressed), 1.8, dt / 2);
    EXPECT_EQ(Hits("Front"), 1) << "the blow lands in the frame the button returns";
    EXPECT_EQ(Hits("Back"), 0);
    ASSERT_EQ(Effects(), 1);
    // Hands is a child of a monster at the origin, so its local position is also its world
    // position.
    EXPECT_EQ(GameObject::Find("Puff")->transform().position(), Vector3(0, 1, 1.5f));
    Seconds(0.6);
    EXPECT_EQ(Effects(), 0) << "the effect's copy goes once it has played";
}

// The button's fill drains over the wind-up; the arms take the pose of the monster's state and
// rest again for a state they have no pose for.
TEST_F(AttackTest, TheButtonShowsItsCooldownAndTheArmsFollowTheAttack) {
    attacks().attack1();
    // Gives the mirror and the cooldown an update in which to notice the press; the fill's clock
    // starts here, not at the call.
    Frames(1);
    EXPECT_EQ(Get<Animator>("Arms").GetCurrentStateName(), "Punch");
    Seconds(0.9);
    // 0.9 s after that first update, 1 - 0.9 / 1.8 leaves half the fill.
    EXPECT_NEAR(Get<Image>("B1/Fill").fillAmount(), 0.5f, 0.02f);
    Seconds(0.95);
    // By now 1.85 s have passed and the button is back, so the fill is set to exactly 0 and needs
    // no tolerance.
    EXPECT_EQ(Get<Image>("B1/Fill").fillAmount(), 0);
    attacks().attack2();
    Frames(1);
    EXPECT_EQ(Get<Animator>("Arms").GetCurrentStateName(), "Rest");
}

TEST_F(AttackTest, AttackTwoShowsItsEffectAtThePressAndStrikesBehind) {
    const double pressed = Time::time;
    attacks().attack2();
    EXPECT_EQ(Get<Animator>("Monster").GetCurrentStateName(), "Stomp");
    // No frame has run since the press: the effect is made before the wait, inside the call.
    EXPECT_EQ(Effects(), 1);
    EXPECT_FALSE(Ready("B2"));
    EXPECT_NEAR(UntilReady("B2", pressed), 1.8, dt / 2);
    EXPECT_EQ(Hits("Back"), 1);
    EXPECT_EQ(Hits("Front"), 0);
}

// All three wind up together; 1 and 3 strike with the same area at their own times, and 3
// plays no animation of its own.
TEST_F(AttackTest, TheThreeAttacksRunAtOnceEachOnItsOwnClock) {
    attacks().attack3();
    EXPECT_EQ(Get<Animator>("Monster").GetCurrentStateName(), "Idle");
    // Attack 3 starts at 0 s and the other two at 0.5 s, so the blows are due at 1.8 s and 2.3 s,
    // the two moments checked below.
    Seconds(0.5);
    attacks().attack1();
    attacks().attack2();
    EXPECT_FALSE(Ready("B1") || Ready("B2") || Ready("B3"));
    Seconds(1.3);
    EXPECT_TRUE(Ready("B3"));
    EXPECT_FALSE(Ready("B1"));
    EXPECT_EQ(Hits("Front"), 1);
    Seconds(0.5);
    EXPECT_TRUE(Ready("B1") && Ready("B2"));
    // The second hit is attack 1's, through the area it shares with attack 3; attack 2 accounts
    // for the one on Back.
    EXPECT_EQ(Hits("Front"), 2);
    EXPECT_EQ(Hits("Back"), 1);
}

// The wind-up counts game time only: 1 s before the pause and 0.75 s after it make 1.75 s, still
// short of 1.8; a further 0.1 s brings the blow.
TEST_F(AttackTest, APausedAttackLandsAfterTheResume) {
    attacks().attack1();
    Seconds(1);
    Time::timeScale = 0;
    // Frames go on at a time scale of 0 but add no game time, so a wait that counted frames would
    // end in here.
    Frames(300);
    EXPECT_FALSE(Ready("B1"));
    EXPECT_EQ(Hits("Front"), 0);
    Time::timeScale = 1;
    Seconds(0.75);
    EXPECT_EQ(Hits("Front"), 0);
    Seconds(0.1);
    EXPECT_EQ(Hits("Front"), 1);
    EXPECT_TRUE(Ready("B1"));
}

// Each sound once at its own delay after its call; a second call plays it again at that call's
// delay.
TEST_F(AttackTest, EachSoundPlaysAtItsDelayAndAgainForASecondCall) {
    const double start = Time::time;
    attacks().a1soundplay();
    attacks().a2soundplay();
    attacks().ajsoundplay();
    Seconds(0.5);
    attacks().a1soundplay();
    // Runs the clock to 2.5 s, well past the last play expected at 1.5 s, so that a surplus play
    // would be recorded too and upset the count.
    Seconds(2);
    // Times are measured from `start`: the second a1soundplay comes at 0.5 s and waits 1 s, hence
    // 1.5.
    struct Case {
        const char* source;
        std::vector<double> at;
    } cases[] = {{"Monster/A1", {1.0, 1.5}}, {"Monster/A2", {0.8}}, {"Monster/Jump", {1.0}}};
    for (const Case& c : cases) {
        std::vector<double> at;
        // The log holds the requests of all sources, so it is narrowed to plays of this one and
        // shifted to count from `start`.
        for (const AudioRequest& r : Audio::requests())
            if (r.source == c.source && r.request == "Play") at.push_back(r.time - start);
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(at.size(), c.at.size()) << c.source;
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.at[i], dt / 2) << c.source;
    }
}

}  // namespace
}  // namespace bb::test
