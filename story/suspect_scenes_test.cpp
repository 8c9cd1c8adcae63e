// The three suspect scenes in the small level scene: the answer buttons, the cage spot and the
// police call, each ending the level through the game manager.
#include <gtest/gtest.h>

#include "combat/mission_test_fixture.h"
#include "level/third_person_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "story/cageon.h"
#include "story/followeroff.h"
#include "story/pedofilesidentify.h"
#include "story/pushable.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// Nothing here declares the ids monster and event_camera, so the fixture's level has to supply
// them. One lesson object serves all three scenes, and the cage and the police share the music, so
// a test that reads Lesson or Music should set off only the scene it checks. The ped starts 20
// units from the cage spot, too far to win by itself.
const char* kScenes = R"([
    { "id": "canvas", "name": "SuspectCanvas", "active": false },
    { "id": "answers", "name": "Answers", "active": false, "components": [ { "type": "Button" } ] },
    { "id": "tip", "name": "Tip", "active": false },
    { "id": "lesson", "name": "Lesson", "active": false },
    { "name": "Suspect", "components": [
        { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [4, 3, 4] } },
        { "type": "pedofilesidentify", "fields": {
            "btn": { "ref": "answers", "component": "Button" }, "Tip": { "ref": "tip" },
            "canvass": { "ref": "canvas" }, "moralimage": { "ref": "lesson" } } } ] },

    { "id": "ped", "name": "Ped", "tag": "ped", "transform": { "position": [0, 1, 40] } },
    { "id": "cage", "name": "Cage", "active": false },
    { "id": "laugh", "name": "Laugh", "active": false },
    { "id": "music", "name": "Music" },
    { "id": "spot", "name": "CageSpot", "transform": { "position": [0, 1, 20] }, "components": [
        { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [1.6, 2, 1.6] } },
        { "type": "cageon", "fields": {
            "cubep": { "ref": "spot", "component": "Transform" },
            "pedop": { "ref": "ped", "component": "Transform" },
            "mplayer": { "ref": "monster", "component": "Transform" },
            "eventcam": { "ref": "event_camera" }, "laugh": { "ref": "laugh" },
            "moral": { "ref": "lesson" }, "gameplaymusic": { "ref": "music" },
            "cage": { "ref": "cage" } } } ] },

    { "id": "call", "name": "CallPolice", "active": false },
    { "id": "siren", "name": "Siren", "active": false },
    { "id": "sit", "name": "Seated" },
    { "id": "run", "name": "Running", "active": false },
    { "id": "dancer", "name": "Dancer", "components": [ { "type": "Animator", "fields": {
        "controller": { "layers": [ { "defaultState": "Idle", "states": [
            { "name": "Idle", "loop": true }, { "name": "SkiDanceLoop", "loop": true } ] } ] } } } ] },
    { "name": "Police", "components": [
        { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [6, 3, 6] } },
        { "type": "followeroff", "fields": {
            "policebtn": { "ref": "call" }, "policesoundobj": { "ref": "siren" },
            "gameplaymusic": { "ref": "music" }, "pedosit": { "ref": "sit" },
            "pedorun": { "ref": "run" }, "myplayer": { "ref": "dancer" },
            "moral": { "ref": "lesson" } } } ] } ])";

// Leaves all movement to the tests by switching the monster's controller off. The accessors look
// their object up on each call instead of keeping a reference, so they still work after a test
// runs SetUp a second time.
class SuspectScenes : public MissionTest {
  protected:
    void SetUp() override {
        OpenWith(kScenes);
        // The monster stays where a test puts it.
        Get<ThirdPersonController>("Monster").SetEnabled(false);
        // About 31.6 units from the cage spot along the ground, so the monster sets nothing off
        // until a test moves it.
        monster().SetPosition({30, 1.5f, 30});
    }
    Transform& monster() { return Obj("Monster").transform(); }
    pedofilesidentify& identify() { return Get<pedofilesidentify>("Suspect"); }
    cageon& cage() { return Get<cageon>("CageSpot"); }
    followeroff& police() { return Get<followeroff>("Police"); }
};

TEST_F(SuspectScenes, TheAnswerButtonsShowWhileTheMonsterStandsByTheSuspect) {
    // The scene data declares the canvas inactive, so finding it active means it was switched on
    // during SetUp.
    EXPECT_TRUE(Active("SuspectCanvas"));
    EXPECT_FALSE(Active("Answers"));
    Collider& someoneElse = Body("Untagged");
    identify().OnTriggerEnter(someoneElse);
    EXPECT_FALSE(Active("Answers"));
    Collider& me = Body("Player");
    identify().OnTriggerEnter(me);
    EXPECT_TRUE(Active("Answers"));
    // Leaving is filtered like entering: a stranger walking off must not hide the buttons while
    // the player is still there.
    identify().OnTriggerExit(someoneElse);
    EXPECT_TRUE(Active("Answers"));
    identify().OnTriggerExit(me);
    EXPECT_FALSE(Active("Answers"));
}

// The pointer to member lets one test body press either button. `won` is the expected state of the
// lesson, the camera and the success, and its negation that of the failure.
struct AnswerCase {
    // Becomes the suffix of the test's name, so it has to be unique within its suite and hold only
    // letters, digits and underscores.
    const char* name;
    void (pedofilesidentify::*answer)();
    bool won;
};

class SuspectAnswer : public SuspectScenes, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SuspectAnswer, TheRightAnswerWinsAndTheWrongOneFails) {
    const AnswerCase& c = GetParam();
    (identify().*c.answer)();
    EXPECT_EQ(Active("Lesson"), c.won);
    EXPECT_EQ(Active("EventCamera"), c.won);
    // The lesson and the camera are checked straight after the answer, but the outcome only now,
    // so a result that arrives up to about 2 s later still passes.
    Seconds(2.1);
    EXPECT_EQ(Success(), c.won);
    EXPECT_EQ(Failure(), !c.won);
}

INSTANTIATE_TEST_SUITE_P(Cases, SuspectAnswer,
                         ::testing::Values(AnswerCase{"right", &pedofilesidentify::rightbtn, true},
                                           AnswerCase{"wrong", &pedofilesidentify::wrongbtn,
                                                      false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Each press shows the hint for its own 10 s.
TEST_F(SuspectScenes, EveryHintPressHidesTheHintTenSecondsLater) {
    // Counting from the first press, the second comes at 4 s, and the checks after it fall near
    // 9.9, 10.1, 13.8 and 14 s. The two hints therefore run out at about 10 and 14 s, and the
    // second press does not extend the first.
    identify().Tipp();
    EXPECT_TRUE(Active("Tip"));
    Seconds(4);
    identify().Tipp();
    Seconds(5.9);
    EXPECT_TRUE(Active("Tip"));
    Seconds(0.2);
    EXPECT_FALSE(Active("Tip")) << "the first press's 10 s are up";
    // The first press's timer has just hidden the hint. Showing it again by hand is what lets the
    // last check see the second timer hide it; without this it would be hidden already.
    Obj("Tip").SetActive(true);
    Seconds(3.7);
    EXPECT_TRUE(Active("Tip"));
    Seconds(0.2);
    EXPECT_FALSE(Active("Tip")) << "and the second's";
}

struct CageCase {
    const char* name;
    float suspect, monster;  // distance from the spot, along x
    bool won;
};

class CageSpot : public SuspectScenes, public ::testing::WithParamInterface<CageCase> {};

// The suspect counts within 1 unit of the spot, and only while the monster keeps more than 3
// away; the monster is never in the spot's volume here.
TEST_P(CageSpot, WinsWithTheSuspectOnItAndTheMonsterClear) {
    const CageCase& c = GetParam();
    // Both are placed at the spot's own height and z, so the whole distance is the x offset. They
    // stand on opposite sides: 0.5 and 4 put them 4.5 apart.
    Obj("Ped").transform().SetPosition({c.suspect, 1, 20});
    monster().SetPosition({-c.monster, 1, 20});
    // The ped has no collider in the scene data and no handler is called by hand, so a win here
    // has to come from the positions alone, within one frame.
    Frames(1);
    EXPECT_EQ(Active("EventCamera"), c.won);
    EXPECT_EQ(Active("Laugh"), c.won);
    EXPECT_EQ(Active("Lesson"), c.won);
    EXPECT_EQ(Active("Music"), !c.won);
    // Above zero instead of exactly one: this test does not pin how many times the win is
    // reported.
    EXPECT_EQ(Successes() > 0, c.won);
    // A monster that is too close only withholds the win; it does not fail the level.
    EXPECT_EQ(Failures(), 0);
}

// The losing cases break one condition each: at 2.5 and 3 the suspect is well on the spot and only
// the monster is too near, while at 1.5 the monster is clear at 6 and only the suspect is off. The
// monster's limit is strict, so exactly 3 does not win.
INSTANTIATE_TEST_SUITE_P(Cases, CageSpot,
                         ::testing::Values(CageCase{"on_the_spot", 0.5f, 4, true},
                                           CageCase{"monster_too_close", 0.5f, 2.5f, false},
                                           CageCase{"monster_at_3", 0.5f, 3, false},
                                           CageCase{"suspect_off_the_spot", 1.5f, 6, false},
                                           CageCase{"just_within_1", 0.9f, 3.2f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Only the suspect on the spot wins; the monster stepping on it fails. (Once the level is won a
// later step changes nothing; in the level the cage is a step of the mission, so it still fails
// until the police are called.)
TEST_F(SuspectScenes, TheSuspectOnTheCageSpotWinsAndTheMonsterOnItFails) {
    // The two handlers have separate jobs: staying is tried for the win and entering for the
    // failure. Each gets a stranger first, to show that the tag decides.
    cage().OnTriggerStay(Body("Untagged"));
    EXPECT_EQ(Successes(), 0);
    cage().OnTriggerEnter(Body("Untagged"));
    EXPECT_EQ(Failures(), 0);
    cage().OnTriggerEnter(Body("Player"));
    EXPECT_EQ(Failures(), 1);
    SetUp();  // a level of its own: a failed level wins nothing
    cage().OnTriggerStay(Body("ped"));
    EXPECT_TRUE(Active("EventCamera"));
    EXPECT_EQ(Successes(), 1);
    cage().OnTriggerEnter(Body("Player"));
    // This 1 is the failure from before the second SetUp, as the count carries over; the step
    // after the win has added none.
    EXPECT_EQ(Failures(), 1) << "a won level stays won";
    cage().cageoon();
    EXPECT_TRUE(Active("Cage"));
}

TEST_F(SuspectScenes, ThePoliceButtonShowsByTheSuspectAndGoesWhenPressed) {
    Collider& me = Body("Player");
    police().OnTriggerEnter(me);
    EXPECT_TRUE(Active("CallPolice"));
    police().OnTriggerExit(me);
    EXPECT_FALSE(Active("CallPolice"));
    // The exit above has just hidden the button, so it must be shown again for the check after the
    // press to prove anything.
    police().OnTriggerEnter(me);
    police().policesound();
    EXPECT_FALSE(Active("CallPolice"));
    EXPECT_FALSE(Active("Music"));
    EXPECT_TRUE(Active("Siren"));
}

// After the call: 3 s, the suspect gets up and runs and the level timer stops; 3 s more, the
// dance; 3 s more, the lesson and the win.
TEST_F(SuspectScenes, ThePoliceCallPlaysOutOverNineSeconds) {
    // Were the timer off from the beginning, seeing it off later would not show that the call
    // stopped it.
    ASSERT_TRUE(level().UseTimer);
    police().policesound();
    const double start = Time::time;
    // Advances only by what is left until `t`, counted from the call, so frame overshoot does not
    // add up over the steps. Going from 2.9 to 3.1 runs about 0.2 s.
    auto at = [&](double t) { Seconds(t - (Time::time - start)); };
    struct Step {
        double t;
        bool running, timer, dancing, lesson, won;
    } steps[] = {{2.9, false, true, false, false, false}, {3.1, true, false, false, false, false},
                 {5.9, true, false, false, false, false}, {6.1, true, false, true, false, false},
                 {8.9, true, false, true, false, false},  {9.1, true, false, true, true, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        at(s.t);
        EXPECT_EQ(Active("Running"), s.running);
        // The seated and the running suspect are two objects that get swapped, so exactly one of
        // them shows at each step.
        EXPECT_EQ(Active("Seated"), !s.running);
        EXPECT_EQ(level().UseTimer, s.timer);
        EXPECT_EQ(Get<Animator>("Dancer").IsInState("SkiDanceLoop"), s.dancing);
        EXPECT_EQ(Active("Lesson"), s.lesson);
        EXPECT_EQ(Successes(), s.won ? 1 : 0);
    }
    // The loop checked only the flag; this compares the countdown itself across another second. A
    // timer nobody touches keeps the same bits, so exact equality is fine.
    const float left = level().ObjectiveTimer;
    Seconds(1);
    EXPECT_EQ(level().ObjectiveTimer, left) << "the timer stays where the call stopped it";
}

struct ShoveCase {
    const char* name;
    Vector3 pusher;  // the suspect stands at (0, 1, 0), the pusher facing +z
    bool bounded;    // kept within x -1..1, z -5..5
    bool settled;
    Vector3 after;
};

class Shove : public EngineTest, public ::testing::WithParamInterface<ShoveCase> {};

// Shoved straight away from the monster to arm's length, at the height they stand.
TEST_P(Shove, TheMonsterWalkingIntoTheSuspectShovesThemAlong) {
    const ShoveCase& c = GetParam();
    GameObject& area = *GameObject::Create("Area");
    // The area stays at the origin, so half of this scale gives the bounds x -1..1 and z -5..5.
    // Its height plays no part, since only x and z are clamped.
    area.transform().SetLocalScale({2, 1, 10});
    GameObject& monster = *GameObject::Create("Monster");
    monster.transform().SetPosition(c.pusher);
    GameObject& suspect = *GameObject::Create("Suspect");
    suspect.transform().SetPosition({0, 1, 0});
    auto& p = suspect.AddComponent<Pushable>();
    p.pusher = monster.transform();
    if (c.bounded) p.area = area.transform();
    // The settled case has its pusher where from_behind has it, so without this call the suspect
    // would end at z 0.5 instead of staying at 0.
    if (c.settled) p.Settle();
    Frames(1);
    const Vector3 at = suspect.transform().position();
    EXPECT_NEAR(at.x, c.after.x, 1e-4f);
    // The height is copied through unchanged, so it compares exactly, even though the pushers
    // stand at 1.5.
    EXPECT_EQ(at.y, 1);
    EXPECT_NEAR(at.z, c.after.z, 1e-4f);
}

// In from_behind the ground distance is 1, under the default reach of 1.5, so the suspect lands at
// z -1 + 1.5 = 0.5. At 1.6 nothing moves. In on_top the heights differ but the ground distance is
// 0, so the pusher's forward decides and z becomes 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Shove,
    ::testing::Values(ShoveCase{"from_behind", {0, 1.5f, -1}, false, false, {0, 1, 0.5f}},
                      ShoveCase{"from_the_side", {1, 1.5f, 0}, false, false, {-0.5f, 1, 0}},
                      ShoveCase{"out_of_reach", {0, 1.5f, -1.6f}, false, false, {0, 1, 0}},
                      ShoveCase{"on_top", {0, 1.5f, 0}, false, false, {0, 1, 1.5f}},
                      ShoveCase{"into_the_fence", {0.5f, 1.5f, 0}, true, false, {-1, 1, 0}},
                      ShoveCase{"settled", {0, 1.5f, -1}, false, true, {0, 1, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bb::test
