/*
 * Repeats its ObjectiveName to the level manager on every Update, so a report made too early for
 * that objective is simply made again the next frame.
 */
#include "progression/objective_report.h"

#include "level/level_manager.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void ObjectiveReport::Update() {
    LevelManager::instance->TaskCompleted(ObjectiveName);
}

BB_REGISTER(ObjectiveReport, "ObjectiveReport") {
    type.Field("ObjectiveName", &ObjectiveReport::ObjectiveName);
}

}  // namespace brumbolt
