#include "minigames/btnjog.h"

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

bool btnjog::mouseDown = false;

void btnjog::Update() {
    if (mouseDown) timeMouseDown += static_cast<float>(Time::deltaTime);
}

void btnjog::OnPointerDown(PointerEventData&) {
    myplayer->GetComponent<Animator>()->SetTrigger("gym5");
    mouseDown = true;
}

// Letting go after the level has ended (the lift won, or lost another way) changes nothing: a
// won level must not turn into a loss when the finger comes off the button.
void btnjog::OnPointerUp(PointerEventData&) {
    mouseDown = false;
    timeMouseDown = 0;
    if (LevelManager::instance && LevelManager::instance->hasEnded()) return;
    if (GameManager::Instance->levelEnded()) return;
    GameManager::Instance->onFail();
}

// The flag is shared: a scene unloaded with the button held must not leave the next one held.
void btnjog::OnDestroy() {
    mouseDown = false;
}

BB_REGISTER(btnjog, "btnjog") {
    type.Field("myplayer", &btnjog::myplayer);
    type.State("timeMouseDown", &btnjog::timeMouseDown);
}

}  // namespace brumbolt
