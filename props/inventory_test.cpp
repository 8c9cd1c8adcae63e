// The dark house's item chain from the key to the last patient, the torch and its battery, the
// panels that pause the game, and the morgue door.
#include <gmock/gmock.h>

#include <functional>

#include "platform/core/time.h"
#include "platform/render/render_settings.h"
#include "props/firstaidgive.h"
#include "props/fuseplce.h"
#include "props/lastmission.h"
#include "props/lightsout.h"
#include "props/lockeddoor.h"
#include "props/morduedoor.h"
#include "props/props_test_fixture.h"
#include "props/torchbeam.h"

namespace bb::test {
namespace {

const std::vector<std::string> kChain = {"1", "2", "3", "5", "7", "8", "9", "10", "11", "12", "13"};

class ChainTest : public PropsTest {
  public:
    void SetUp() override {
        OpenWith(kChain);
        inv = &MakeInventory(2);
        auto& d = Thing("LockVolume")->AddComponent<lockeddoor>();
        d.doorToOpen = &Door("Door").gameObject();
        d.hand = &Btn("Hand");
        d.hand->gameObject().SetActive(false);
        d.keypanelbtn = inv->Key1btn;
        d.dooropensound = Thing("DoorSound", false);
        d.key1 = inv->keyinhand;
        d.ObjectiveName = "2";
        door = &d;
        auto& f = Thing("Patient")->AddComponent<firstaidgive>();
        f.firdaidinhand = inv->firstaidinhandd;
        f.firstaidaction = Thing("FirstAidAction", false);
        f.patient1 = Thing("Patient1");
        f.patient2 = Thing("Patient2", false);
        f.bloodparticle = Thing("Blood");
        f.firstaidbtninpanel = inv->firstaidpanelbtn;
        patient = &f;
        auto& b = Thing("FuseBox")->AddComponent<fuseplce>();
        b.btn = Thing("FuseButton", false);
        b.lightt = Thing("HouseLights", false);
        b.ObjectiveName = "10";
        b.fuse = inv->fuseinhand;
        box = &b;
        auto& l = Thing("LastPatient")->AddComponent<lastmission>();
        l.lastbtn = Thing("LastButton", false);
        l.bro1 = Thing("Bro1");
        l.bro2 = Thing("Bro2", false);
        l.bro3 = Thing("Bro3", false);
        l.ingamecutscene = Thing("EndCutscene", false);
        l.waittime = 2;
        last = &l;
        Frames(1);
    }
    inventory* inv = nullptr;
    lockeddoor* door = nullptr;
    firstaidgive* patient = nullptr;
    fuseplce* box = nullptr;
    lastmission* last = nullptr;
};

struct Step {
    const char* what;
    std::function<void(ChainTest&)> act;
    const char* current;  // the objective current after the step
    std::function<bool(ChainTest&)> shows;
};

// The whole chain as a player walks it, with wrong moves between: each pick-up and each use
// completes one objective in order; a selection makes the next item appear; an item not owned
// cannot be selected, and nothing is used at the wrong place.
TEST_F(ChainTest, EachPickUpAndUseCompletesOneObjectiveInOrder) {
    const Step steps[] = {
        {"select the spear before owning it", [](ChainTest& t) { t.inv->speackpickbtn(); }, "1",
         [](ChainTest& t) {
             return !t.inv->axe->activeSelf() && !t.inv->spearinhand->activeSelf();
         }},
        {"door without the key", [](ChainTest& t) { t.door->OnTriggerEnter(t.Monster()); }, "1",
         [](ChainTest& t) { return !t.door->hand->gameObject().activeSelf(); }},
        {"pick the key", [](ChainTest& t) { t.inv->key1pick(); }, "2",
         [](ChainTest& t) { return t.inv->Key1btn->interactable && !t.inv->key1->activeSelf(); }},
        {"select the key", [](ChainTest& t) { t.inv->keybtn1(); }, "2",
         [](ChainTest& t) { return t.inv->keyinhand->activeSelf(); }},
        {"door with the key", [](ChainTest& t) { t.door->OnTriggerEnter(t.Monster()); }, "2",
         [](ChainTest& t) { return t.door->hand->gameObject().activeSelf(); }},
        {"open the door", [](ChainTest& t) { t.door->actionbtndoor(); }, "3",
         [](ChainTest& t) { return t.inv->spear->activeSelf(); }},
        {"pick the spear", [](ChainTest& t) { t.inv->spearpicking(); }, "5",
         [](ChainTest& t) { return !t.inv->spear->activeSelf(); }},
        {"select the spear", [](ChainTest& t) { t.inv->speackpickbtn(); }, "5",
         [](ChainTest& t) { return t.inv->axe->activeSelf() && t.inv->spearinhand->activeSelf(); }},
        {"pick the axe", [](ChainTest& t) { t.inv->axepicking(); }, "7",
         [](ChainTest& t) { return !t.inv->grandmother->activeSelf(); }},
        {"patient without the box", [](ChainTest& t) { t.patient->OnTriggerEnter(t.Monster()); },
         "7", [](ChainTest& t) { return !t.patient->firstaidaction->activeSelf(); }},
        {"select the axe", [](ChainTest& t) { t.inv->axepickbtn(); }, "7",
         [](ChainTest& t) {
             return t.inv->firsaidbox->activeSelf() && !t.inv->spearinhand->activeSelf();
         }},
        {"pick the box", [](ChainTest& t) { t.inv->firstaidpicking(); }, "8",
         [](ChainTest& t) { return t.inv->firstaidpanelbtn->interactable; }},
        {"select the box", [](ChainTest& t) { t.inv->firstaidpickbtn(); }, "8",
         [](ChainTest& t) {
             return t.inv->fuse->activeSelf() && t.inv->firstaidinhandd->activeSelf();
         }},
        {"fuse box without the fuse", [](ChainTest& t) { t.box->lightfnn(); }, "8",
         [](ChainTest& t) { return !t.box->lightt->activeSelf(); }},
        {"treat the patient",
         [](ChainTest& t) {
             t.patient->OnTriggerEnter(t.Monster());
             t.patient->firstaidactionbtnfun();
         },
         "9",
         [](ChainTest& t) {
             return t.patient->patient2->activeSelf() && !t.inv->firstaidpanelbtn->interactable &&
                    !t.inv->firstaidinhandd->activeSelf();
         }},
        {"pick the fuse", [](ChainTest& t) { t.inv->fusepicking(); }, "10",
         [](ChainTest& t) { return !t.inv->lady->activeSelf(); }},
        {"drop without the bowl", [](ChainTest& t) { t.inv->bloodbowldrop(); }, "10",
         [](ChainTest& t) { return !t.inv->blodbownatdropplace->activeSelf(); }},
        {"select the fuse", [](ChainTest& t) { t.inv->fuseplacebtn(); }, "10",
         [](ChainTest& t) { return t.inv->bloodbowl->activeSelf(); }},
        {"fit the fuse",
         [](ChainTest& t) {
             t.box->OnTriggerEnter(t.Monster());
             t.box->lightfnn();
         },
         "11",
         [](ChainTest& t) {
             return t.box->lightt->activeSelf() && !t.box->gameObject().activeSelf();
         }},
        {"pick the bowl", [](ChainTest& t) { t.inv->bloodbowlpiicking(); }, "12",
         [](ChainTest& t) { return t.inv->arow->activeSelf(); }},
        {"select the bowl", [](ChainTest& t) { t.inv->bloodbowlpanelebtn(); }, "12",
         [](ChainTest& t) { return t.inv->bloodbowlinhand->activeSelf(); }},
        {"drop the bowl", [](ChainTest& t) { t.inv->bloodbowldrop(); }, "13",
         [](ChainTest& t) {
             return t.inv->blodbownatdropplace->activeSelf() &&
                    !t.inv->fusepanelbtn->interactable &&
                    !t.inv->radio->GetComponent<AudioSource>()->enabled();
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(*this);
        EXPECT_EQ(Current(), s.current);
        EXPECT_TRUE(s.shows(*this));
    }
}

// The bowl's cutscene holds the controls and the player's camera for its wait time; the last
// patient then takes the box back in hand, and its button wins the level.
TEST_F(ChainTest, TheBowlCutsceneAndTheLastMission) {
    inv->bloodbowlinhand->SetActive(true);
    for (auto n : {"1", "2", "3", "5", "7", "8", "9", "10", "11"}) level().TaskCompleted(n);
    inv->bloodbowldrop();
    EXPECT_FALSE(Shown("PlayerControls"));
    EXPECT_FALSE(level().PlayerCamera->activeSelf());
    EXPECT_TRUE(inv->ingamecutscene->activeSelf());
    Seconds(1.9);
    EXPECT_TRUE(inv->ingamecutscene->activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(inv->ingamecutscene->activeSelf());
    EXPECT_TRUE(level().PlayerCamera->activeSelf());
    EXPECT_TRUE(Shown("PlayerControls"));

    // The box is owned again once the monster stands by the last patient; taken in hand there,
    // it brings the last button without leaving the volume.
    last->OnTriggerEnter(Stranger());
    EXPECT_FALSE(inv->firstaidpanelbtn->interactable);
    last->OnTriggerEnter(Monster());
    EXPECT_TRUE(inv->firstaidpanelbtn->interactable);
    EXPECT_FALSE(last->lastbtn->activeSelf());
    inv->firstaidpickbtn();
    last->OnTriggerStay(Monster());
    EXPECT_TRUE(last->lastbtn->activeSelf());
    last->lastbtnn();
    EXPECT_FALSE(inv->firstaidinhandd->activeSelf());
    EXPECT_TRUE(last->bro2->activeSelf() && last->bro3->activeSelf() && !last->bro1->activeSelf());
    EXPECT_TRUE(level().EventCamera->activeSelf());
    Frames(2);
    EXPECT_FALSE(level().hasFailed());
    EXPECT_TRUE(level().hasEnded());
}

// Either panel pauses the game; choosing an item or closing the panel resumes it. An item not
// owned leaves the panel open and the game paused.
TEST_F(ChainTest, PanelsPauseUntilASelectionOrAClose) {
    inv->inventorybtn();
    EXPECT_EQ(Time::timeScale, 0);
    inv->keybtn1();
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(inv->inventrypanel->activeSelf());
    inv->maintourch();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(inv->inventrypanel->activeSelf());
    inv->hintbtn();
    inv->fusehint();
    EXPECT_TRUE(inv->hint6->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    inv->closepanel();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(inv->hintpanel->activeSelf());
}

// With the torch on, the charge falls by a hundredth of game time plus a sliver each frame;
// paused, it holds. Empty, the torch in hand goes out and the switch comes back; the battery
// fills it again.
TEST_F(ChainTest, TheTorchBatteryDrainsOverGameTimeOnly) {
    inv->torchon();
    EXPECT_TRUE(inv->tourch->activeSelf() && inv->batry->activeSelf());
    EXPECT_FALSE(inv->tourchon->activeSelf());
    Seconds(10);
    EXPECT_NEAR(inv->Mask->fillAmount(), 1 - 0.1 - 600 * 0.000005, 1e-4);
    const float held = inv->Mask->fillAmount();
    Time::timeScale = 0;
    Frames(600);
    EXPECT_EQ(inv->Mask->fillAmount(), held);
    Time::timeScale = 1;
    Seconds(60);
    EXPECT_TRUE(inv->maintorch->activeSelf());
    Seconds(30);
    EXPECT_EQ(inv->Mask->fillAmount(), 0);
    EXPECT_FALSE(inv->maintorch->activeSelf());
    EXPECT_TRUE(inv->tourchon->activeSelf());
    EXPECT_FALSE(inv->tourchoff->activeSelf());
    inv->batrypickbtn->SetActive(true);
    inv->batryrecharge();
    EXPECT_EQ(inv->Mask->fillAmount(), 1);
    EXPECT_FALSE(inv->batrypickbtn->activeSelf());
    inv->torchoff();
    EXPECT_FALSE(inv->tourch->activeSelf());
    Seconds(1);
    EXPECT_EQ(inv->Mask->fillAmount(), 1);
}

// The power cut turns the sun down to a glimmer until the fuse's lights are on; the torch's
// beam rides with the monster and fades with the charge.
TEST_F(ChainTest, TheHouseIsDarkUntilTheLightsComeBackAndTheBeamFadesWithTheCharge) {
    auto& sun = Thing("Sun")->AddComponent<Light>();
    sun.intensity = 1;
    auto back = Thing("LightsBack", false);
    auto& dark = Thing("Darkness", false)->AddComponent<lightsout>();
    dark.lightsback = back;
    dark.gameObject().SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(sun.intensity, dark.glimmer);
    EXPECT_LT(RenderSettings::ambientLight().r, RenderSettings::kDefaultAmbient.r * 0.1f);
    back->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(sun.intensity, 1);
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight().r, RenderSettings::kDefaultAmbient.r);

    auto& beam = Thing("Beam")->AddComponent<torchbeam>();
    auto& spot = beam.gameObject().AddComponent<Light>();
    spot.lightType = LightType::Spot;
    beam.holder = &Monster().transform();
    inv->Mask->SetFillAmount(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(spot.intensity, beam.fullIntensity * 0.5f);
    const Vector3 at = Monster().transform().position() + Vector3(0, beam.height, 0);
    EXPECT_NEAR(glm::distance(beam.transform().position(), at), 0, 1e-4);
    EXPECT_LT(beam.transform().forward().y, -0.3f);
}

// The morgue door's hand is up for the monster and taken down by anyone else; the press opens
// the door, sounds for 5 s and then slides the bed out.
TEST_F(PropsTest, TheMorgueDoorOpensThenSlidesTheBed) {
    OpenWith({"1"});
    auto& m = Thing("Morgue")->AddComponent<morduedoor>();
    Animator& doorAnim = Door("MorgueDoor");
    Animator& bedAnim = Door("MorgueBed");
    m.doorToOpen = &doorAnim.gameObject();
    m.morguebed = &bedAnim.gameObject();
    m.hand = &Btn("Hand");
    m.dooropensound = Thing("Creak", false);
    Frames(1);
    m.OnTriggerEnter(Monster());
    EXPECT_TRUE(m.hand->gameObject().activeSelf());
    m.OnTriggerEnter(Stranger());
    EXPECT_FALSE(m.hand->gameObject().activeSelf());
    m.actionbtndoor();
    EXPECT_TRUE(doorAnim.GetBool("close"));
    EXPECT_TRUE(m.dooropensound->activeSelf());
    EXPECT_FALSE(bedAnim.GetBool("close"));
    Seconds(5);
    EXPECT_FALSE(m.dooropensound->activeSelf());
    EXPECT_TRUE(bedAnim.GetBool("close"));
}

}  // namespace
}  // namespace bb::test
