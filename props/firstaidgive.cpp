/*
 * Offers the action button to a Player who enters with the box in hand; the press,
 * firstaidactionbtnfun, completes objective "8", puts the box away and swaps patient1 for
 * patient2.
 */
#include "props/firstaidgive.h"

#include "level/level_manager.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void firstaidgive::OnTriggerEnter(Collider& other) {
    // activeInHierarchy also counts the parents, so a box under a hidden parent is not in hand.
    if (other.CompareTag("Player") && firdaidinhand->activeInHierarchy())
        firstaidaction->SetActive(true);
}

void firstaidgive::firstaidactionbtnfun() {
    LevelManager::instance->TaskCompleted("8");
    // With the box hidden the test on entry fails, so walking in again does not bring the button
    // back.
    firdaidinhand->SetActive(false);
    firstaidbtninpanel->interactable = false;
    patient2->SetActive(true);
    bloodparticle->SetActive(false);
    firstaidaction->SetActive(false);
    patient1->SetActive(false);
}

BB_REGISTER(firstaidgive, "firstaidgive") {
    type.Field("firdaidinhand", &firstaidgive::firdaidinhand);
    type.Field("firstaidaction", &firstaidgive::firstaidaction);
    type.Field("patient1", &firstaidgive::patient1);
    type.Field("patient2", &firstaidgive::patient2);
    type.Field("bloodparticle", &firstaidgive::bloodparticle);
    type.Field("firstaidbtninpanel", &firstaidgive::firstaidbtninpanel);
    type.Op("firstaidactionbtnfun", &firstaidgive::firstaidactionbtnfun);
}

}  // namespace brumbolt
