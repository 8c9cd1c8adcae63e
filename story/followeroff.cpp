/*
 * Shows a button while the player is in the volume; pressing it runs policesound, which swaps the
 * sound and starts the timed ending in Police. That coroutine changes the scene in three steps and
 * reports the win last.
 */
#include "story/followeroff.h"

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

using namespace bb;

namespace brumbolt {

void followeroff::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) policebtn->SetActive(true);
}

void followeroff::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) policebtn->SetActive(false);
}

void followeroff::policesound() {
    gameplaymusic->SetActive(false);
    policesoundobj->SetActive(true);
    StartCoroutine(Police());
    // Takes the button away at once, while the ending plays on; the next entry into the volume
    // shows it again.
    policebtn->SetActive(false);
}

// The waits add up: the suspect runs at 3 s, the dance starts at 6 s, and moral and the win come
// at 9 s.
Routine followeroff::Police() {
    co_await Wait(3);
    pedosit->SetActive(false);
    pedorun->SetActive(true);
    LevelManager::Instance->UseTimer = false;
    co_await Wait(3);
    myplayer->GetComponent<Animator>()->Play("SkiDanceLoop");
    co_await Wait(3);
    moral->SetActive(true);
    GameManager::Instance->onSuccess();
}

BB_REGISTER(followeroff, "followeroff") {
    type.Field("policebtn", &followeroff::policebtn);
    type.Field("policesoundobj", &followeroff::policesoundobj);
    type.Field("gameplaymusic", &followeroff::gameplaymusic);
    type.Field("pedosit", &followeroff::pedosit);
    type.Field("pedorun", &followeroff::pedorun);
    type.Field("myplayer", &followeroff::myplayer);
    type.Field("moral", &followeroff::moral);
    type.Op("policesound", &followeroff::policesound);
}

}  // namespace brumbolt
