/*
 * Switches an animator on and leaves a delayed call to report success.
 */
#include "minigames/lvl4scr.h"

#include "level/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void Lvl4scr::Start() {
    flaganimator->GetComponent<Animator>()->SetEnabled(true);
    // The method is given by name, so the string must match the one registered below.
    Invoke("win", 12);
}

void Lvl4scr::win() {
    gamemanager->GetComponent<GameManager>()->onSuccess();
}

BB_REGISTER(Lvl4scr, "Lvl4scr") {
    type.Field("gamemanager", &Lvl4scr::gamemanager);
    type.Field("flaganimator", &Lvl4scr::flaganimator);
    type.Op("win", &Lvl4scr::win);
}

}  // namespace brumbolt
