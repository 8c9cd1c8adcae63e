// The park's props: each trigger answers its own tag and no other, the movers turn and rise at
// their set rates, the timed ones go when they should, the end zones win or lose.
#include <gmock/gmock.h>

#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_file.h"
#include "props/LookAtCamera.h"
#include "props/Lookat.h"
#include "props/Lvl6scr.h"
#include "props/ballcol.h"
#include "props/ballmove.h"
#include "props/ballroll.h"
#include "props/balon.h"
#include "props/bannafall.h"
#include "props/bloodbowldrop.h"
#include "props/footstepsinitiate.h"
#include "props/props_test_fixture.h"
#include "props/pushable.h"
#include "props/revolveingg.h"
#include "props/rotate.h"
#include "props/setoff.h"
#include "props/slip.h"

namespace bb::test {
namespace {

// Adds to the props fixture what the park's triggers need: visitors with a chosen tag, people
// whose animators have the parameters the props set, and checks for a win or a loss.
class ParkTest : public PropsTest {
  protected:
    // The tests hand this collider straight to the trigger methods, so no overlap or physics step
    // is needed and only the tag tells one visitor from another.
    Collider& Tagged(const std::string& tag) {
        auto g = Thing("Comer " + tag);
        g->SetTag(tag);
        return g->AddComponent<BoxCollider>();
    }
    // The controller declares just the two parameters the props set. Its single state has no
    // transitions, so nothing uses up the bana trigger and GetBool can still read it after the
    // call.
    Animator& Person(const std::string& name) {
        auto& a = Thing(name)->AddComponent<Animator>();
        a.controller = AnimatorController::FromJson(Json::parse(
            R"({"parameters": [{"name": "bana", "type": "trigger"}, {"name": "pushball", "type": "bool"}],
                "layers": [{"states": [{"name": "Walk"}]}]})"));
        return a;
    }
    // An ended level is not enough, since a failure must not count as a win. Before the end both
    // Won and Lost are false.
    bool Won() { return game().levelEnded() && !level().hasFailed(); }
    bool Lost() { return level().hasFailed(); }
};

// One visitor and the answer expected of all three banana props; name only labels the test.
struct BananaCase {
    const char* name;
    const char* tag;
    bool acts;
};

class BananaTest : public ParkTest, public ::testing::WithParamInterface<BananaCase> {};

// Every banana prop makes its person fall and wins; only a banana sets them off, and the
// one-shot prop stays spent after its first banana.
TEST_P(BananaTest, OnlyABananaMakesThemSlipAndWins) {
    const BananaCase& c = GetParam();
    OpenWith({"1"});
    Animator& ped1 = Person("Ped1");
    Animator& ped2 = Person("Ped2");
    Animator& ped3 = Person("Ped3");
    auto& col = Thing("Col")->AddComponent<ballcol>();
    col.ped = &ped1.gameObject();
    auto& roll = Thing("Roll")->AddComponent<ballroll>();
    roll.ped = &ped2.gameObject();
    roll.laugh = Thing("Laugh", false);
    auto& fall = Thing("Fall")->AddComponent<bannafall>();
    fall.myPlayer = &ped3.gameObject();
    fall.evcam = Thing("EvCam", false);
    fall.sucesssound = Thing("Sound", false);
    Frames(1);
    // The timer must be running first, or finding it stopped after the banana would prove nothing.
    ASSERT_TRUE(level().UseTimer);

    Collider& comer = Tagged(c.tag);
    col.OnTriggerEnter(comer);
    EXPECT_EQ(ped1.GetBool("bana"), c.acts);
    EXPECT_EQ(level().UseTimer, !c.acts);
    // The win is checked after the first prop only: in the banana case the level has then ended,
    // so a later Won() could not tell whether the other props win too.
    EXPECT_EQ(Won(), c.acts);
    roll.OnTriggerEnter(comer);
    EXPECT_EQ(ped2.GetBool("bana"), c.acts);
    EXPECT_EQ(roll.laugh->activeSelf(), c.acts);
    fall.OnTriggerEnter(comer);
    EXPECT_EQ(ped3.GetBool("bana"), c.acts);
    EXPECT_EQ(fall.evcam->activeSelf(), c.acts);
    EXPECT_EQ(fall.sucesssound->activeSelf(), c.acts);
    EXPECT_EQ(fall.a, c.acts);

    // With the camera put out by hand, a second banana that still acted would light it again. For
    // the other tags it was never on and must stay off.
    fall.evcam->SetActive(false);
    fall.OnTriggerEnter(comer);
    EXPECT_FALSE(fall.evcam->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, BananaTest,
                         ::testing::Values(BananaCase{"Banana", "banana", true},
                                           BananaCase{"Monster", "Player", false},
                                           BananaCase{"Boy", "b", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The visitor's tag and the effects expected of it: pushes belongs to the ball, slips to the
// patch, and the last three to the removal trigger. A tag may set off more than one prop, as "b"
// does with the patch and the boy.
struct TagCase {
    const char* tag;
    bool pushes, slips, boyGone, girlGone, selfGone;
};

class TagTest : public ParkTest, public ::testing::WithParamInterface<TagCase> {};

// The ball, the slippery patch and the removal trigger each answer their own tags.
TEST_P(TagTest, EachTriggerAnswersItsOwnTag) {
    const TagCase& c = GetParam();
    OpenWith({"1"});
    Animator& monster = Person("Pusher");
    auto& ball = Thing("Ball")->AddComponent<ballmove>();
    ball.myplayer = &monster.gameObject();
    auto& patch = Thing("Patch")->AddComponent<slip>();
    patch.walkingplayer = Thing("Walker", true);
    patch.sliperplayer = Thing("Slipper", false);
    auto& off = Thing("Off")->AddComponent<setoff>();
    off.boy = Thing("Boy", true);
    off.girl = Thing("Girl", true);
    Frames(1);

    Collider& comer = Tagged(c.tag);
    ball.OnTriggerEnter(comer);
    EXPECT_EQ(monster.GetBool("pushball"), c.pushes);
    // Leaving must end the push for the monster and change nothing for the rest, so the same check
    // holds for each tag.
    ball.OnTriggerExit(comer);
    EXPECT_FALSE(monster.GetBool("pushball"));
    patch.OnTriggerEnter(comer);
    EXPECT_EQ(patch.walkingplayer->activeSelf(), !c.slips);
    EXPECT_EQ(patch.sliperplayer->activeSelf(), c.slips);
    off.OnTriggerEnter(comer);
    EXPECT_EQ(off.boy->activeSelf(), !c.boyGone);
    EXPECT_EQ(off.girl->activeSelf(), !c.girlGone);
    EXPECT_EQ(off.gameObject().activeSelf(), !c.selfGone);
}

// The "banana" row expects no effect at all, which catches a prop that answers any visitor. The
// tag doubles as the test's name, so one with a space or a hyphen would need a separate name
// field, as BananaCase has.
INSTANTIATE_TEST_SUITE_P(Cases, TagTest,
                         ::testing::Values(TagCase{"Player", true, false, false, false, false},
                                           TagCase{"b", false, true, true, false, false},
                                           TagCase{"g", false, false, false, true, false},
                                           TagCase{"boxx", false, false, false, false, true},
                                           TagCase{"banana", false, false, false, false, false}),
                         [](const auto& p) { return std::string(p.param.tag); });

// The game's own monster pushes while the ball says so: its animator answers "pushball" with a
// state playing the push clip, and leaves it when the ball is let go.
TEST_F(ParkTest, TheMonsterPushesWhileTouchingTheBall) {
    Json scene;
    LoadIssue issue;
    ASSERT_TRUE(ReadJsonFile("assets/scenes/1.json", FileLimits{}, scene, issue)) << issue.message;
    Json controller;
    for (const Json& o : scene["objects"])
        if (o.value("id", "") == "monster")
            for (const Json& c : o["components"])
                if (c["type"] == "Animator") controller = c["fields"]["controller"];
    ASSERT_FALSE(controller.is_null());
    OpenWith({"1"});
    auto& monster = Thing("Pusher")->AddComponent<Animator>();
    monster.controller = AnimatorController::FromJson(controller);
    auto& ball = Thing("Ball")->AddComponent<ballmove>();
    ball.myplayer = &monster.gameObject();
    Frames(1);
    const int actions = monster.GetLayerIndex("Actions");
    ball.OnTriggerEnter(Tagged("Player"));
    Frames(2);
    Animator::Playing playing;
    ASSERT_TRUE(monster.GetPlaying(actions, playing));
    EXPECT_EQ(playing.state->clip, "push");
    Frames(60);
    EXPECT_TRUE(monster.IsInState("PushBall", actions)) << "it keeps pushing";
    ball.OnTriggerExit(Tagged("Player"));
    Frames(2);
    EXPECT_TRUE(monster.IsInState("Empty", actions));
}

// The drop button comes only while the bowl is in hand, whoever enters.
TEST_F(ParkTest, DropButtonNeedsTheBowlInHand) {
    OpenWith({"1"});
    inventory& inv = MakeInventory();
    auto& drop = Thing("Drop")->AddComponent<bloodbowldrop>();
    drop.btn = Thing("DropBtn", false);
    Frames(1);
    // The right visitor without the bowl comes first, then the wrong visitor with it: together
    // they show that the bowl decides and the tag does not.
    drop.OnTriggerEnter(Monster());
    EXPECT_FALSE(drop.btn->activeSelf());
    inv.bloodbowlinhand->SetActive(true);
    drop.OnTriggerEnter(Stranger());
    EXPECT_TRUE(drop.btn->activeSelf());
}

// An end zone wins or loses as set, and only for the monster.
TEST_F(ParkTest, EndZonesWinOrLoseForTheMonsterOnly) {
    for (bool go : {true, false}) {
        SCOPED_TRACE(go);
        // Each pass opens the level afresh; otherwise the first pass's win would still stand and
        // the check for a level not yet ended would fail.
        OpenWith({"1"});
        auto& zone = Thing("Zone")->AddComponent<Lvl6scr>();
        zone.gamemanager = &game().gameObject();
        zone.go = go;
        Frames(1);
        zone.OnTriggerEnter(Tagged("b"));
        EXPECT_FALSE(game().levelEnded());
        zone.OnTriggerEnter(Monster());
        EXPECT_EQ(Won(), go);
        EXPECT_EQ(Lost(), !go);
    }
}

// The turners keep their set rates; the balloon climbs; the timed prop goes on time; the
// facing prop points at the camera.
TEST_F(ParkTest, MoversTurnRiseAndFace) {
    OpenWith({"1"});
    auto& spin = Thing("Spin")->AddComponent<rotate>();
    spin.speed = 45;
    auto ui = Thing("Wheel");
    ui->AddComponent<RectTransform>();
    auto& wheel = ui->AddComponent<revolveingg>();
    wheel.rotateSpeed = 30;
    auto b = Thing("Balloon");
    // Without gravity any climb comes from the thrust alone, so the test below asks only for a
    // clear rise, not an exact height.
    b->AddComponent<Rigidbody>().useGravity = false;
    auto& bal = b->AddComponent<balon>();
    bal.thrust = 5;
    auto goneObj = Thing("Gone");
    auto& gone = goneObj->AddComponent<Lookat>();
    gone.destroytime = 2;
    auto camObj = Thing("Cam");
    // The camera is set off along +z, so facing it means a forward z of 1.
    camObj->transform().SetPosition(Vector3(0, 0, 10));
    auto& cam = camObj->AddComponent<Camera>();
    auto& face = Thing("Face")->AddComponent<LookAtCamera>();
    face.lookAtCamera = &cam;
    Seconds(1.0);
    // At 45 degrees a second and 60 frames a second, one frame turns 0.75 degrees, so the
    // tolerance of 1.5 allows two frames of slack. The wheel turns 0.5 a frame, which allows
    // three.
    EXPECT_NEAR(spin.transform().eulerAngles().y, 45, 1.5);
    EXPECT_NEAR(wheel.transform().eulerAngles().z, 30, 1.5);
    EXPECT_GT(b->transform().position().y, 0.1f);
    EXPECT_NEAR(face.transform().forward().z, 1, 1e-3);
    EXPECT_FALSE(gone.gameObject().pendingDestroy());
    Seconds(1.1);
    // At 2.1 s the 2 s lifetime is over. The object may be freed already or only marked, so the
    // check goes through the ref and tests it for empty first; the reference gone must not be used
    // here.
    EXPECT_TRUE(!goneObj || goneObj->pendingDestroy());
}

// The monster shoves a skin it walks up to straight ahead of it; one out of reach stays put.
TEST_F(ParkTest, APushableGoesAwayFromTheMonsterWithinReach) {
    struct Case {
        float behind;  // how far the monster stands behind the skin, along z
        bool moves;
    } cases[] = {{1.0f, true}, {3.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behind);
        OpenWith({"1"});
        auto skin = Thing("Skin");
        const Vector3 from = Obj("Monster").transform().position() + Vector3(0, 0, c.behind);
        skin->transform().SetPosition(from);
        skin->AddComponent<Rigidbody>().useGravity = false;
        auto& push = skin->AddComponent<pushable>();
        push.player = &Obj("Monster");
        Seconds(0.2);
        const Vector3 moved = skin->transform().position() - from;
        EXPECT_EQ(moved.z > 0.5f, c.moves) << moved.z;
        EXPECT_NEAR(moved.x, 0, 1e-3);
    }
}

// Footprints start after ten seconds, come every three and last ten, so at most four lie at
// once; they are laid whether or not the monster is in the volume.
TEST_F(ParkTest, FootprintsKeepAShortTrail) {
    OpenWith({"1"});
    auto& steps = Thing("Steps")->AddComponent<footstepsinitiate>();
    steps.footprint = Thing("Print", false);
    auto at = Thing("Feet");
    at->transform().SetPosition(Vector3(2, 0, 3));
    steps.feetposition = &at->transform();
    steps.feetrot = &at->transform();
    // Counts the copies lying in the scene by the start of their name, leaving out the template
    // and those about to be destroyed. Another root object named Print-something would be counted
    // too.
    auto prints = [&] {
        int n = 0;
        for (auto& root : engine->scene().roots())
            if (root.get() != steps.footprint.get() && root->name().rfind("Print", 0) == 0 &&
                !root->pendingDestroy())
                ++n;
        return n;
    };
    Seconds(9.9);
    EXPECT_EQ(prints(), 0);
    Seconds(0.2);
    EXPECT_EQ(prints(), 1);
    // At 40.1 s prints have been laid at 10, 13 and so on up to 40. Those from 31, 34, 37 and 40
    // are under ten seconds old, while the one from 28 went at 38, which leaves four.
    Seconds(30);
    EXPECT_EQ(prints(), 4);
    // The monster enters only now, after the trail has been counted, so the prints above cannot
    // have depended on it. Entering and leaving are checked through the playerin flag and the
    // logged text.
    steps.OnTriggerEnter(Monster());
    EXPECT_TRUE(steps.playerin);
    steps.OnTriggerExit(Monster());
    EXPECT_FALSE(steps.playerin);
    EXPECT_THAT(Debug::Texts(), ::testing::Contains("player is Exit"));
}

}  // namespace
}  // namespace bb::test
