/*
 * Ends the level when an object tagged Player enters, as a win or a loss according to go.
 */
#include "props/Lvl6scr.h"

#include "level/game_manager.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void Lvl6scr::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    auto gm = gamemanager->GetComponent<GameManager>();
    // go defaults to false, so a zone left unset loses.
    if (go)
        gm->onSuccess();
    else
        gm->onFail();
}

BB_REGISTER(Lvl6scr, "Lvl6scr") {
    type.Field("gamemanager", &Lvl6scr::gamemanager);
    type.Field("go", &Lvl6scr::go);
}

}  // namespace brumbolt
