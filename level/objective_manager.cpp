/*
 * Holds the level's objectives as an authored list and answers questions about them by index. The
 * getters and the setter all pass through At, which turns an index outside the list into null. A
 * getter treats a blank field like a missing record: it logs and returns an empty string or 0, so
 * callers cannot tell the two apart.
 */
#include "level/objective_manager.h"

#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

// Callers only count up from 0, but a negative index is treated as missing too rather than
// read from outside the list.
const Objectives* ObjectiveManager::At(int index) const {
    if (index < 0 || index >= static_cast<int>(objectives.size())) return nullptr;
    return &objectives[static_cast<size_t>(index)];
}

std::string ObjectiveManager::getObjectiveName(int index) const {
    const Objectives* o = At(index);
    if (o && !o->ObjectiveName.empty()) return o->ObjectiveName;
    Debug::Log("No Objective Found");
    return "";
}

std::string ObjectiveManager::getObjectiveDescription(int index) const {
    const Objectives* o = At(index);
    if (o && !o->ObjectiveDescription.empty()) return o->ObjectiveDescription;
    Debug::Log("No Objective Found");
    return "";
}

// Zero and negative times count as missing, so a result above 0 is the only sign of a real limit.
float ObjectiveManager::getObjectiveTime(int index) const {
    const Objectives* o = At(index);
    if (o && o->ObjectiveTime > 0) return o->ObjectiveTime;
    Debug::Log("No Objective Found");
    return 0;
}

// A record that is not there cannot be overwritten; the call changes nothing.
void ObjectiveManager::setObjective(int index, const std::string& name,
                                    const std::string& description, float time) {
    // At serves here only as the range check, because its pointer is const; the record is then
    // fetched again for writing. ObjectiveStatus keeps its value.
    if (!At(index)) return;
    Objectives& o = objectives[static_cast<size_t>(index)];
    o.ObjectiveName = name;
    o.ObjectiveDescription = description;
    o.ObjectiveTime = time;
}

int ObjectiveManager::getObjectivesCount() const {
    return static_cast<int>(objectives.size());
}

BB_STRUCT(Objectives, "Objectives") {
    s.Field("ObjectiveName", &Objectives::ObjectiveName);
    s.Field("ObjectiveDescription", &Objectives::ObjectiveDescription);
    s.Field("ObjectiveTime", &Objectives::ObjectiveTime);
    s.Field("ObjectiveStatus", &Objectives::ObjectiveStatus);
}

BB_REGISTER(ObjectiveManager, "ObjectiveManager") {
    type.Field("objectives", &ObjectiveManager::objectives);
}

}  // namespace brumbolt
