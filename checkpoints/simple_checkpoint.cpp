/*
 * Looks up the level manager once at start and, on each call of the registered operation
 * ActivateNext, passes itself to the shared HandOver to move the chain on.
 */
#include "checkpoints/simple_checkpoint.h"

#include "checkpoints/chain_member.h"
#include "level/level_manager.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void SimpleCheckpoint::Start() {
    LM = GameObject::FindWithTag("GameManager")->GetComponent<LevelManager>();
}

void SimpleCheckpoint::ActivateNext() {
    checkpoints::HandOver(*this);
}

BB_REGISTER(SimpleCheckpoint, "SimpleCheckpoint") {
    type.Field("triggerType", &SimpleCheckpoint::triggerType);
    type.State("LM", &SimpleCheckpoint::LM);
    type.Op("ActivateNext", &SimpleCheckpoint::ActivateNext);
}

}  // namespace brumbolt
