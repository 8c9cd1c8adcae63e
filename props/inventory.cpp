/*
 * Tracks the torch and the carried items by switching scene objects on and off. The key, spear,
 * axe, first-aid box, fuse and bowl follow one path: a picking method hides the item in the level,
 * completes an objective and enables its panel button, and the panel method then puts it in hand
 * and resumes the game. From the spear to the fuse, taking an item in hand also reveals the next
 * one. Dropping the bowl ends the chain with a cutscene.
 */
#include "props/inventory.h"

#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

using namespace bb;

namespace brumbolt {

// Empty until Start has run, so other components must not read it earlier.
Ref<inventory> inventory::instamce;

namespace {

// Looked up afresh on each call, so the level manager and its game manager must be in place by
// then.
HUD_PopupManager& Hud() {
    return *LevelManager::instance->gameManager->hudPopupManager;
}

void Show(Ref<GameObject>& g) {
    g->SetActive(true);
}
void Hide(Ref<GameObject>& g) {
    g->SetActive(false);
}

}  // namespace

void inventory::Start() {
    instamce = this;
    lighton = false;
    // Whatever the scene had switched on, the run begins with these hidden, and later steps bring
    // them out; speackpickbtn shows the axe, for example.
    for (auto* g : {&firsaidbox, &spear, &axe, &arow, &blodbownatdropplace, &bloodbowl, &fuse})
        Hide(*g);
}

// The per-frame share of the drain is skipped while the game is paused: a player reading the
// inventory or a hint must not come back to a flatter battery.
void inventory::Update() {
    if (!lighton || Time::deltaTime <= 0) return;
    // At a deltaTime of 0.02 a frame takes 0.0002 + 0.000005 = 0.000205, so a full mask lasts
    // about 4,878 frames, or just under 98 s. The small constant is charged per frame, so a higher
    // frame rate drains slightly faster.
    Mask->SetFillAmount(Mask->fillAmount() - static_cast<float>(Time::deltaTime / 100 + 0.000005));
    // lighton stays true here, so while the mask is empty this repeats each running frame and
    // hides maintorch again if maintourch has shown it.
    if (Mask->fillAmount() <= 0) {
        Hide(maintorch);
        Show(tourchon);
        Hide(tourchoff);
    }
}

void inventory::torchon() {
    lighton = true;
    Show(batry);
    Hide(tourchon);
    Show(tourchoff);
    Show(tourch);
}

void inventory::torchoff() {
    lighton = false;
    Hide(batry);
    Show(tourchon);
    Hide(tourchoff);
    Hide(tourch);
}

void inventory::batryrecharge() {
    // Only the charge is restored; a torch that went out stays hidden until maintourch shows it.
    Mask->SetFillAmount(1);
    Hide(batrypickbtn);
}

// Swaps whatever is in hand for the torch. The panel buttons keep their state, so an item put away
// here can be taken out again.
void inventory::maintourch() {
    Time::timeScale = 1;
    Show(maintorch);
    for (auto* g : {&spearinhand, &keyinhand, &axeinhand, &firstaidinhandd, &fuseinhand,
                    &bloodbowlinhand, &inventrypanel})
        Hide(*g);
}

void inventory::inventorybtn() {
    Show(inventrypanel);
    // A time scale of 0 makes deltaTime 0, which is what stops the drain in Update.
    Time::timeScale = 0;
}

void inventory::hintbtn() {
    Show(hintpanel);
    Time::timeScale = 0;
}

// Serves both the inventory and the hint panel, so it hides the two without asking which was open.
void inventory::closepanel() {
    Time::timeScale = 1;
    Hide(inventrypanel);
    Hide(hintpanel);
}

void inventory::key1pick() {
    LevelManager::instance->TaskCompleted("1");
    Hide(key1);
    Key1btn->interactable = true;
    Hide(pickkey1btn);
}

void inventory::keybtn1() {
    // The button's interactable flag doubles as the record that the key was picked up; the other
    // panel methods test theirs in the same way.
    if (!Key1btn->interactable) return;
    Show(keyinhand);
    Hide(maintorch);
    Hide(inventrypanel);
    Time::timeScale = 1;
}

void inventory::spearpicking() {
    Hide(spear);
    spearpanelbtn->interactable = true;
    Hide(spearpickbtn);
    LevelManager::instance->TaskCompleted("3");
}

void inventory::speackpickbtn() {
    if (!spearpanelbtn->interactable) return;
    Time::timeScale = 1;
    // Start hid the axe, and taking the spear in hand is what brings it into the level.
    Show(axe);
    Show(spearinhand);
    for (auto* g : {&maintorch, &inventrypanel, &keyinhand}) Hide(*g);
}

void inventory::axepicking() {
    LevelManager::instance->TaskCompleted("5");
    Hide(axe);
    axepanelbtn->interactable = true;
    Hide(axepickbutn);
    Hide(grandmother);
}

void inventory::axepickbtn() {
    if (!axepanelbtn->interactable) return;
    Time::timeScale = 1;
    Show(firsaidbox);
    Show(axeinhand);
    // Clears the torch, the panel and the items that come before the axe in the chain.
    for (auto* g : {&maintorch, &spearinhand, &inventrypanel, &keyinhand}) Hide(*g);
}

void inventory::firstaidpicking() {
    LevelManager::instance->TaskCompleted("7");
    Hide(firsaidbox);
    firstaidpanelbtn->interactable = true;
    Hide(firstaidpickbtnn);
}

void inventory::firstaidpickbtn() {
    if (!firstaidpanelbtn->interactable) return;
    Time::timeScale = 1;
    Show(fuse);
    Show(firstaidinhandd);
    for (auto* g : {&axeinhand, &maintorch, &spearinhand, &inventrypanel, &keyinhand}) Hide(*g);
}

void inventory::fusepicking() {
    Hide(lady);
    LevelManager::instance->TaskCompleted("9");
    Hide(fuse);
    fusepanelbtn->interactable = true;
    Hide(fusepickbtn);
}

void inventory::fuseplacebtn() {
    if (!fusepanelbtn->interactable) return;
    Time::timeScale = 1;
    Show(bloodbowl);
    Show(fuseinhand);
    for (auto* g :
         {&firstaidinhandd, &axeinhand, &maintorch, &spearinhand, &inventrypanel, &keyinhand})
        Hide(*g);
}

void inventory::bloodbowlpiicking() {
    LevelManager::instance->TaskCompleted("11");
    Show(arow);
    Hide(bloodbowl);
    // Despite its name this is the panel button; bloodbowlinhand is the carried object.
    bloodbowlpanelinhand->interactable = true;
    Hide(bloodbowlpikbtn);
}

void inventory::bloodbowlpanelebtn() {
    if (!bloodbowlpanelinhand->interactable) return;
    Time::timeScale = 1;
    for (auto* g : {&fuseinhand, &firstaidinhandd, &axeinhand, &maintorch, &spearinhand,
                    &inventrypanel, &keyinhand})
        Hide(*g);
    Show(bloodbowlinhand);
}

void inventory::bloodbowldrop() {
    // The drop hides the bowl, so a second press stops here instead of completing objective "12"
    // and starting the cutscene twice.
    if (!bloodbowlinhand->activeInHierarchy()) return;
    Show(bro);
    LevelManager::instance->TaskCompleted("12");
    Show(blodbownatdropplace);
    Hide(bloodbowlinhand);
    fusepanelbtn->interactable = false;
    // The lines after this do not wait for the cutscene to end.
    StartCoroutine(Cutscene());
    Hide(arow);
    Hide(blooddropbtn);
    radio->GetComponent<AudioSource>()->SetEnabled(false);
}

// Everything switched before the wait is switched back after it; a change to one half needs its
// match in the other, or the player is left without controls or camera.
Routine inventory::Cutscene() {
    Hud().onhideControl();
    Show(ingamecutscene);
    LevelManager::instance->PlayerCamera->SetActive(false);
    co_await Wait(waittime);
    Hide(ingamecutscene);
    LevelManager::instance->PlayerCamera->SetActive(true);
    Hud().onshowcontrol();
}

// The hint methods only switch a hint on; freezing and resuming are left to hintbtn and
// closepanel.
void inventory::batryhint() {
    Show(hint1);
}
void inventory::keyhint() {
    Show(hint1);
}
void inventory::spearhint() {
    Show(hint3);
}
void inventory::axehint() {
    Show(hint4);
}
void inventory::firstaidhint() {
    Show(hint1);
}
void inventory::fusehint() {
    Show(hint6);
}
void inventory::bloodbowlhint() {
    Show(hint7);
}

BB_REGISTER(inventory, "inventory") {
// F(key1) becomes type.Field("key1", &inventory::key1), so the registered name follows the
// member's spelling, and renaming a member changes the name it is registered under.
#define F(n) type.Field(#n, &inventory::n)
    F(tourchon);
    F(tourchoff);
    F(tourch);
    F(batry);
    F(maintorch);
    F(inventrypanel);
    F(key1);
    F(keyinhand);
    F(pickkey1btn);
    F(spear);
    F(spearpickbtn);
    F(spearinhand);
    F(axe);
    F(axepickbutn);
    F(axeinhand);
    F(firsaidbox);
    F(firstaidpickbtnn);
    F(firstaidinhandd);
    F(fuse);
    F(fusepickbtn);
    F(fuseinhand);
    F(bloodbowl);
    F(bloodbowlpikbtn);
    F(bloodbowlinhand);
    F(blodbownatdropplace);
    F(arow);
    F(blooddropbtn);
    F(batrypickbtn);
    F(battry);
    F(hintpanel);
    F(hint1);
    F(hint3);
    F(hint4);
    F(hint6);
    F(hint7);
    F(grandmother);
    F(lady);
    F(radio);
    F(Mask);
    F(Key1btn);
    F(spearpanelbtn);
    F(axepanelbtn);
    F(firstaidpanelbtn);
    F(fusepanelbtn);
    F(bloodbowlpanelinhand);
    F(lighton);
    F(bro);
    F(ingamecutscene);
    F(waittime);
#undef F
// Does the same for the methods, odd spellings included.
#define O(n) type.Op(#n, &inventory::n)
    O(torchon);
    O(torchoff);
    O(batryrecharge);
    O(maintourch);
    O(inventorybtn);
    O(hintbtn);
    O(closepanel);
    O(key1pick);
    O(keybtn1);
    O(spearpicking);
    O(speackpickbtn);
    O(axepicking);
    O(axepickbtn);
    O(firstaidpicking);
    O(firstaidpickbtn);
    O(fusepicking);
    O(fuseplacebtn);
    O(bloodbowlpiicking);
    O(bloodbowlpanelebtn);
    O(bloodbowldrop);
    O(batryhint);
    O(keyhint);
    O(spearhint);
    O(axehint);
    O(firstaidhint);
    O(fusehint);
    O(bloodbowlhint);
#undef O
}

}  // namespace brumbolt
