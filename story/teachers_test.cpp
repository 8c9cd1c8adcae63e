// The patrolling teachers in the small level scene: who they chase, who they catch and what a
// catch does to the level; the drifting mover and its seeded spot.
#include <gtest/gtest.h>

#include "combat/mission_test_fixture.h"
#include "level/third_person_controller.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "story/patrol.h"
#include "story/teachercaught.h"
#include "story/teachercaught11.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// Spliced unquoted into the scene text by `Teacher`, so it has to be a complete JSON value in
// itself.
const char* kTeacherAnim =
    R"({"parameters": [{"name": "talk", "type": "trigger"}, {"name": "x", "type": "float"},
        {"name": "y", "type": "float"}], "layers": [{"states": [{"name": "Idle", "loop": true}]}]})";

// A teacher at the origin facing +z, its sounds and cameras; with `walks`, one patrol point
// ahead of it, else none, so that it only moves when it goes after the monster.
std::string Teacher(const std::string& type, const std::string& extra, bool walks = false) {
    // `extra` follows a comma inside the component's fields, so it must hold at least one field
    // and no trailing comma. Its references use the short ids given here, such as "fc" for
    // FailCam. FailSound and FailPopup start active while FailCam and the two numbered sounds
    // start inactive, so a test can see each of them being switched.
    return std::string(R"([
    { "id": "pt", "name": "Point", "transform": { "position": [0, 0, 6] } },
    { "id": "respawn", "name": "Respawn", "transform": { "position": [30, 1.5, 30] } },
    { "id": "s1", "name": "Sound1", "active": false },
    { "id": "s2", "name": "Sound2", "active": false },
    { "id": "fs", "name": "FailSound" },
    { "id": "fc", "name": "FailCam", "active": false },
    { "id": "fp", "name": "FailPopup" },
    { "id": "t", "name": "Teacher", "components": [
        { "type": "NavMeshAgent" }, { "type": "Animator", "fields": { "controller": )") +
           kTeacherAnim + R"( } },
        { "type": ")" +
           type + R"(", "fields": { "mplayer": { "ref": "monster" },
          "fAILSOUND": { "ref": "fs" }, "points": )" +
           (walks ? R"([ { "ref": "pt", "component": "Transform" } ])" : "[]") + R"(,
          )" +
           extra + R"( } } ] } ])";
}

// Placement helpers shared by the tests of both teachers. They look objects up by name, so a scene
// has to be opened before they are used.
class TeacherTest : public MissionTest {
  protected:
    Transform& monster() { return Obj("Monster").transform(); }
    Transform& teacher() { return Obj("Teacher").transform(); }
    // The monster `d` units ahead of the teacher and `y` above it, its back to the teacher or
    // not. It is held where it is put: no controller lifts it onto the ground meanwhile.
    void Put(float d, float y, bool back) {
        Get<ThirdPersonController>("Monster").SetEnabled(false);
        monster().SetPosition({0, teacher().position().y + y, d});
        // The teacher looks along +z and the monster stands at positive z, so a monster that also
        // looks along +z shows its back.
        monster().SetRotation(math::LookRotation(back ? math::kForward : -math::kForward));
    }
};

// One placement and what a single frame should make of it. The table fills these members by
// position, so their order has to match the rows.
struct ChaseCase {
    const char* name;
    int level;
    float d, y;
    bool back;
    bool caught, chased;
};

class TeacherCaught : public TeacherTest, public ::testing::WithParamInterface<ChaseCase> {};

// One frame is enough to decide between catch, chase and neither. The level has to be stored
// before the scene opens and the monster placed before the frame runs.
TEST_P(TeacherCaught, ChasesAndCatchesOnlyAMonsterWithItsBackTurned) {
    const ChaseCase& c = GetParam();
    PlayerPrefs::SetInt("key", c.level);
    OpenWith(Teacher("teachercaught", R"("Sound1": { "ref": "s1" }, "sound2": { "ref": "s2" })"));
    Put(c.d, c.y, c.back);
    Frames(1);
    auto& t = Get<teachercaught>("Teacher");
    EXPECT_EQ(t.a, c.caught);
    EXPECT_EQ(Failures() > 0, c.caught);
    EXPECT_EQ(Active("FailSound"), !c.caught);
    // With no patrol points, chasing is the only thing that carries the teacher forward from z =
    // 0; the small margin absorbs rounding.
    EXPECT_EQ(teacher().position().z > 1e-4f, c.chased);
    // Sound2 goes with the chase alone. A catch counts as not chasing here, so Sound1 is the one
    // expected to be active then.
    EXPECT_EQ(Active("Sound2"), c.chased);
    EXPECT_EQ(Active("Sound1"), !c.chased);
    EXPECT_EQ(t.x, c.level == 4 ? 7 : 5);
}

// The rows sit on both sides of each limit. At exactly 2 there is neither catch nor chase, and a
// distance of 6 is out of reach on level 1 but within the 7 of level 4. On the upper floor the
// monster is 3 ahead and 3 up, about 4.24 away and so inside 5, yet it is not chased: the height
// difference counts apart from the distance.
INSTANTIATE_TEST_SUITE_P(
    Cases, TeacherCaught,
    ::testing::Values(ChaseCase{"close_behind", 1, 1.5f, 0.0f, true, true, false},
                      ChaseCase{"exactly_two", 1, 2.0f, 0.0f, true, false, false},
                      ChaseCase{"in_reach", 1, 4.5f, 0.0f, true, false, true},
                      ChaseCase{"beyond_five", 1, 6.0f, 0.0f, true, false, false},
                      ChaseCase{"rooftop_six", 4, 6.0f, 0.0f, true, false, true},
                      ChaseCase{"rooftop_beyond_seven", 4, 7.5f, 0.0f, true, false, false},
                      ChaseCase{"facing_close", 1, 1.5f, 0.0f, false, false, false},
                      ChaseCase{"facing_in_reach", 1, 4.0f, 0.0f, false, false, false},
                      ChaseCase{"upper_floor", 1, 3.0f, 3.0f, true, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TeacherTest, TheGameFreezesFourSecondsAfterACatch) {
    PlayerPrefs::SetInt("key", 1);
    OpenWith(Teacher("teachercaught", R"("Sound1": { "ref": "s1" }, "sound2": { "ref": "s2" })"));
    Put(1.5f, 0, true);
    Frames(1);
    ASSERT_TRUE(Get<teachercaught>("Teacher").a);
    EXPECT_FALSE(Get<NavMeshAgent>("Teacher").enabled());
    // The monster gets away at once; the freeze still comes.
    monster().SetPosition({40, 1.5f, 40});
    // At 60 frames a second this is 234 frames and the next step 12, so the two checks stand about
    // 3.9 s and 4.1 s after the catch, on either side of the 4 s.
    Seconds(3.9);
    EXPECT_GT(Time::timeScale, 0);
    Seconds(0.2);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(Failure());
}

// A teacher left without patrol points stands where it is: its one hop sets no destination
// and no other is scheduled.
TEST_F(TeacherTest, ATeacherWithoutPointsNeverWalks) {
    OpenWith(Teacher("teachercaught", R"("Sound1": { "ref": "s1" }, "sound2": { "ref": "s2" })"));
    // Far beyond the reach of 5, so the turned back cannot set off a chase.
    Put(40, 0, true);
    Seconds(10);
    EXPECT_TRUE(Get<teachercaught>("Teacher").go);
    // The teacher's own height is used on both sides, so only a shift in x or z counts as walking.
    EXPECT_LT(glm::length(teacher().position() - Vector3(0, teacher().position().y, 0)), 1e-4f);
    EXPECT_TRUE(Active("Sound1"));
    EXPECT_FALSE(Active("Sound2"));
}

struct ModeCase {
    const char* name;
    int mode;  // 0: never chosen
    float d;
    bool caught, followed;
};

class TeacherCaught11 : public TeacherTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TeacherCaught11, TheCatchDistanceFollowsTheDifficultyMode) {
    const ModeCase& c = GetParam();
    // Mode 0 leaves the key unset instead of storing a zero, which covers a player who never
    // chose.
    if (c.mode) PlayerPrefs::SetInt("clowns", c.mode);
    OpenWith(Teacher("teachercaught11", R"("failcam": { "ref": "fc" }, "failpopup": { "ref": "fp" },
        "playerrespwanposition": { "ref": "respawn", "component": "Transform" })"));
    // Facing the teacher makes no difference to this one.
    Put(c.d, 0, false);
    // Drops what was logged up to here, so a "follow" found below comes from the one frame that is
    // run.
    Debug::Clear();
    Frames(1);
    auto& t = Get<teachercaught11>("Teacher");
    EXPECT_EQ(t.x, teachercaught11::CatchDistance(c.mode));
    EXPECT_EQ(Failures() > 0, c.caught);
    EXPECT_EQ(Active("FailCam"), c.caught);
    // An exact comparison works because the position is assigned, not computed, and the monster's
    // controller is switched off by `Put`.
    EXPECT_EQ(monster().position() == Vector3(30, 1.5f, 30), c.caught);
    EXPECT_EQ(teacher().position().z > 1e-4f, c.followed);
    bool logged = false;
    for (const auto& l : Debug::Texts()) logged |= l == "follow";
    EXPECT_EQ(logged, c.followed);
}

// Distances lie just inside and outside each mode's reach: in mode 3, 3.9 is a catch under 4,
// while 4.5 is only followed. At 8 the monster is past the follow limit of 7. Mode 7 has no case
// of its own and falls back to a reach of 2, so 3 is followed.
INSTANTIATE_TEST_SUITE_P(Cases, TeacherCaught11,
                         ::testing::Values(ModeCase{"unset_1_9", 0, 1.9f, true, false},
                                           ModeCase{"unset_3", 0, 3.0f, false, true},
                                           ModeCase{"easy_1_9", 2, 1.9f, true, false},
                                           ModeCase{"easy_2_5", 2, 2.5f, false, true},
                                           ModeCase{"medium_3_9", 3, 3.9f, true, false},
                                           ModeCase{"medium_4_5", 3, 4.5f, false, true},
                                           ModeCase{"hard_4_9", 4, 4.9f, true, false},
                                           ModeCase{"hard_6", 4, 6.0f, false, true},
                                           ModeCase{"any_mode_8", 3, 8.0f, false, false},
                                           ModeCase{"other_mode_3", 7, 3.0f, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TeacherTest, ResumeClosesTheFailureScreenAndPlayGoesOn) {
    PlayerPrefs::SetInt("clowns", 3);
    OpenWith(Teacher("teachercaught11", R"("failcam": { "ref": "fc" }, "failpopup": { "ref": "fp" },
        "playerrespwanposition": { "ref": "respawn", "component": "Transform" })"));
    EXPECT_EQ(teachercaught11::instacce.get(), &Get<teachercaught11>("Teacher"));
    // Within the reach of 4 that mode 3 gives.
    Put(3, 0, true);
    Frames(1);
    ASSERT_EQ(Failures(), 1) << "out of reach at once: one catch";
    Frames(1);
    EXPECT_EQ(Failures(), 1);
    Until([&] { return Failure(); });
    // Moved off the respawn point on purpose: the position check below then proves that resuming
    // puts the monster back, not the earlier catch.
    monster().SetPosition({20, 1.5f, 20});
    Get<teachercaught11>("Teacher").onfailresume();
    EXPECT_FALSE(Active("FailCam"));
    EXPECT_FALSE(Active("FailSound"));
    EXPECT_FALSE(Active("FailPopup"));
    EXPECT_FALSE(Failure());
    EXPECT_FALSE(Shown("PopCanvas"));
    EXPECT_EQ(monster().position(), Vector3(30, 1.5f, 30));
    Time::timeScale = 1;
    // From the respawn point the teacher is over 40 units away, so these frames must not add a
    // second catch.
    Frames(2);
    EXPECT_EQ(Failures(), 1);
}

struct ResumeCase {
    const char* name;
    bool lostBefore;  // the level failed some other way before the catch
    double after;     // seconds from the catch to "Try again"
    bool resumed;
};

class ResumeAfterACatch : public TeacherTest, public ::testing::WithParamInterface<ResumeCase> {};

// A resumed level goes on as if never lost: the timer runs again, no failure popup comes, and
// the last objective still wins it. A level lost before the catch stays lost.
TEST_P(ResumeAfterACatch, TheLevelCanStillBeWon) {
    const ResumeCase& c = GetParam();
    PlayerPrefs::SetInt("clowns", 3);
    OpenWith(Teacher("teachercaught11", R"("failcam": { "ref": "fc" }, "failpopup": { "ref": "fp" },
        "playerrespwanposition": { "ref": "respawn", "component": "Transform" })"));
    ASSERT_TRUE(level().UseTimer);
    if (c.lostBefore) game().onFail();
    Put(3, 0, true);
    Frames(1);
    ASSERT_TRUE(game().levelEnded());
    EXPECT_FALSE(level().UseTimer);
    Seconds(c.after);
    Get<teachercaught11>("Teacher").onfailresume();
    Get<teachercaught11>("Teacher").onfailresume();  // a second tap
    EXPECT_EQ(level().UseTimer, c.resumed);
    EXPECT_EQ(game().levelEnded(), !c.resumed);
    Seconds(2.5);
    EXPECT_EQ(Failure(), !c.resumed) << "the failure popup, once only when taken back";
    EXPECT_EQ(Shown("PopCanvas"), !c.resumed);
    for (const char* task : {"A", "B", "C"}) level().TaskCompleted(task);
    Seconds(2.1);
    EXPECT_EQ(Success(), c.resumed);
    EXPECT_EQ(Successes(), c.resumed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeAfterACatch,
                         ::testing::Values(ResumeCase{"before_the_popup", false, 0.5, true},
                                           ResumeCase{"after_the_popup", false, 3, true},
                                           ResumeCase{"lost_before_the_catch", true, 3, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The drifting mover: the spot comes from the seeded generator, and the mover rests on its x
// and y at z = 0, whatever the spot's height.
TEST_F(TeacherTest, TheDriftingMoverRestsOnItsSeededSpotInThePlane) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        // Draws the value first, then seeds again so that the mover's own first draw gives the
        // same index. Another draw made in between would break the match.
        const int expected = Random::Range(0, 3);
        Random::InitState(seed);
        GameObject& spots = *GameObject::Create("Spots");
        std::vector<Ref<Transform>> list;
        for (int i = 0; i < 3; ++i) {
            GameObject& s = *GameObject::Create("Spot");
            // The spots stand at (0, 2, 5), (4, 3, 5) and (8, 4, 5), so x and y tell which one was
            // picked, and a z of 5 shows up if it is copied.
            s.transform().SetPosition({float(i * 4), 2.0f + i, 5});
            list.push_back(s.transform());
        }
        GameObject& o = *GameObject::Create("Mover");
        o.transform().SetPosition({-3, -1, 7});
        auto& p = o.AddComponent<patrol>();
        p.speed = 10;
        p.movespots = list;
        Frames(1);
        EXPECT_EQ(p.randomspot, expected);
        // The farthest resting place, (8, 4, 0), is about 14 units from the start, so at speed 10
        // there is time to spare.
        Seconds(5);
        EXPECT_EQ(o.transform().position(), Vector3(expected * 4.0f, 2.0f + expected, 0));
        (void)spots;
    }
}

}  // namespace
}  // namespace bb::test
