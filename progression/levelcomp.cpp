/*
 * Reports success to the GameManager singleton from Start, so `Instance` must already be set when
 * this component starts.
 */
#include "progression/levelcomp.h"

#include "level/game_manager.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void levelcomp::Start() {
    GameManager::Instance->onSuccess();
}

BB_REGISTER(levelcomp, "levelcomp") {}

}  // namespace brumbolt
