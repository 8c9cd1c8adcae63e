#include "level/mission_stage.h"

#include "level/level_manager.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

using namespace bb;

namespace brumbolt {

Ref<MissionStage> MissionStage::current;

void MissionStage::OnEnable() {
    current = *this;
    begunIn_ = Time::frameCount;
}

void MissionStage::OnDisable() {
    if (current.get() == this) current = {};
}

// Components that report success every frame their condition holds (a suspect left on the
// cage spot) find the step gone from the next frame on: its object is inactive then. A report
// made again in the frame a step ended (a trigger's stay in a second fixed step) is that
// step's too, not the next one's.
bool MissionStage::TakeSuccess() {
    if (!current) return false;
    MissionStage& step = *current;
    if (step.begunIn_ == Time::frameCount) return true;
    // The step is let go first, so the success that the last objective brings back through the
    // game manager ends the level.
    current = {};
    LevelManager& level = *LevelManager::instance;
    // The scene may have switched the success camera on for its own ending; the level goes on.
    level.EventCamera->SetActive(false);
    level.TaskCompleted(step.taskName);
    if (level.hasEnded()) return true;
    step.onDone.Invoke();
    if (step.next) step.next->SetActive(true);
    step.gameObject().SetActive(false);
    return true;
}

BB_REGISTER(MissionStage, "MissionStage") {
    type.Field("taskName", &MissionStage::taskName);
    // The last step has none.
    type.Field("next", &MissionStage::next, [](const MissionStage&) { return false; });
    type.Field("onDone", &MissionStage::onDone);
    type.Static("current", &MissionStage::current);
}

}  // namespace brumbolt
