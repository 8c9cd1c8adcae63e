/*
 * Passes the chain on through the shared HandOver when the registered ActivateNext operation is
 * called.
 */
#include "checkpoints/objective_complete.h"

#include "checkpoints/chain_member.h"
#include "level/level_manager.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void ObjectiveComplete::Start() {
    LM = GameObject::FindWithTag("GameManager")->GetComponent<LevelManager>();
}

void ObjectiveComplete::ActivateNext() {
    // When a next member exists it wakes and this object goes, so nothing may rely on the marker
    // afterwards.
    checkpoints::HandOver(*this);
}

BB_REGISTER(ObjectiveComplete, "ObjectiveComplete") {
    type.State("LM", &ObjectiveComplete::LM);
    type.Field("ObjectiveName", &ObjectiveComplete::ObjectiveName);
    type.Field("triggerType", &ObjectiveComplete::triggerType);
    type.Op("ActivateNext", &ObjectiveComplete::ActivateNext);
}

}  // namespace brumbolt
