/*
 * Decides the level in two ways: Update measures distances to cubep, while the trigger callbacks
 * go by tag. Both winning paths switch on eventcam and call onSuccess, but only the distance path
 * also changes the sound and shows moral.
 */
#include "story/cageon.h"

#include "level/game_manager.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

using namespace bb;

namespace brumbolt {

void cageon::Update() {
    const Vector3 spot = cubep->position();
    // Both distances must hold: with pedop 0.5 from the spot, mplayer at 4 wins, while mplayer at
    // 2 holds the win back until it steps away.
    if (glm::length(pedop->position() - spot) < 1 && glm::length(mplayer->position() - spot) > 3) {
        eventcam->SetActive(true);
        gameplaymusic->SetActive(false);
        laugh->SetActive(true);
        moral->SetActive(true);
        GameManager::Instance->onSuccess();
    }
}

void cageon::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) GameManager::Instance->onFail();
}

void cageon::OnTriggerStay(Collider& other) {
    if (!other.CompareTag("ped")) return;
    eventcam->SetActive(true);
    GameManager::Instance->onSuccess();
}

void cageon::cageoon() {
    cage->SetActive(true);
}

BB_REGISTER(cageon, "cageon") {
    type.Field("cubep", &cageon::cubep);
    type.Field("pedop", &cageon::pedop);
    type.Field("mplayer", &cageon::mplayer);
    type.Field("eventcam", &cageon::eventcam);
    type.Field("laugh", &cageon::laugh);
    type.Field("moral", &cageon::moral);
    type.Field("gameplaymusic", &cageon::gameplaymusic);
    type.Field("b", &cageon::b);
    type.Field("cage", &cageon::cage);
    type.Field("myPlayer", &cageon::myPlayer);
    type.Op("cageoon", &cageon::cageoon);
}

}  // namespace brumbolt
