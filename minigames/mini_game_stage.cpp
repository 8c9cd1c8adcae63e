#include "minigames/mini_game_stage.h"

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

// Mini-games report in every frame their condition holds; a station moves on once.
void MiniGameStage::Won() {
    if (done_) return;
    done_ = true;
    LevelManager::instance->TaskCompleted(taskName);
    if (LevelManager::instance->hasEnded()) return;
    next->SetActive(true);
    gameObject().SetActive(false);
}

void MiniGameStage::Lost() {
    if (done_) return;
    done_ = true;
    GameManager::Instance->onFail();
}

namespace {
// A level ends once: a mini-game whose bar empties after the level timer ran out must not
// bring up a second popup.
bool LevelOver() {
    return (LevelManager::instance && LevelManager::instance->hasEnded()) ||
           (GameManager::Instance && GameManager::Instance->levelEnded());
}
}  // namespace

void ReportSuccess(GameObject& gm) {
    if (LevelOver()) return;
    if (auto stage = gm.GetComponent<MiniGameStage>()) return stage->Won();
    gm.GetComponent<GameManager>()->onSuccess();
}

void ReportFail(GameObject& gm) {
    if (LevelOver()) return;
    if (auto stage = gm.GetComponent<MiniGameStage>()) return stage->Lost();
    gm.GetComponent<GameManager>()->onFail();
}

BB_REGISTER(MiniGameStage, "MiniGameStage") {
    type.Field("taskName", &MiniGameStage::taskName);
    type.Field("next", &MiniGameStage::next);
    type.Op("Won", &MiniGameStage::Won);
    type.Op("Lost", &MiniGameStage::Lost);
}

}  // namespace brumbolt
