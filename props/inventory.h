#pragma once
// The dark house's search: the items lying in the level, their pick-up and panel buttons, the
// item in hand, the torch and its battery, and the hints. Each selection of an item makes the
// next one appear, so the level is played in one order: key, spear, axe, first-aid box, fuse,
// bowl. Either panel pauses the game until it is closed.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace brumbolt {

class inventory : public bb::Behaviour {
  public:
    static bb::Ref<inventory> instamce;

    bb::Ref<bb::GameObject> tourchon, tourchoff, tourch, batry, maintorch, inventrypanel;
    bb::Ref<bb::GameObject> key1, keyinhand, pickkey1btn;
    bb::Ref<bb::GameObject> spear, spearpickbtn, spearinhand;
    bb::Ref<bb::GameObject> axe, axepickbutn, axeinhand;
    bb::Ref<bb::GameObject> firsaidbox, firstaidpickbtnn, firstaidinhandd;
    bb::Ref<bb::GameObject> fuse, fusepickbtn, fuseinhand;
    bb::Ref<bb::GameObject> bloodbowl, bloodbowlpikbtn, bloodbowlinhand;
    bb::Ref<bb::GameObject> blodbownatdropplace, arow, blooddropbtn, batrypickbtn, battry;
    bb::Ref<bb::GameObject> hintpanel, hint1, hint3, hint4, hint6, hint7;
    bb::Ref<bb::GameObject> grandmother, lady, radio;
    bb::Ref<bb::Image> Mask;
    bb::Ref<bb::Button> Key1btn, spearpanelbtn, axepanelbtn, firstaidpanelbtn, fusepanelbtn,
        bloodbowlpanelinhand;
    bool lighton = false;
    bb::Ref<bb::GameObject> bro, ingamecutscene;
    int32_t waittime = 0;

    void Start() override;
    void Update() override;

    void torchon();
    void torchoff();
    void batryrecharge();
    void maintourch();
    void inventorybtn();
    void hintbtn();
    // Leaves either panel without choosing anything, so a player who opened one by mistake is
    // never held in a paused game.
    void closepanel();
    void key1pick();
    void keybtn1();
    void spearpicking();
    void speackpickbtn();
    void axepicking();
    void axepickbtn();
    void firstaidpicking();
    void firstaidpickbtn();
    void fusepicking();
    void fuseplacebtn();
    void bloodbowlpiicking();
    void bloodbowlpanelebtn();
    void bloodbowldrop();
    void batryhint();
    void keyhint();
    void spearhint();
    void axehint();
    void firstaidhint();
    void fusehint();
    void bloodbowlhint();

  private:
    bb::Routine Cutscene();
};

}  // namespace brumbolt
