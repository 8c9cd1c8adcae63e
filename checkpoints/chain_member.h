#pragma once
// The hand-over shared by the chain members that are not checkpoints themselves: the member
// being played is always the first child of the chain, so the next one is the child at index 1.
#include "platform/core/engine.h"

namespace brumbolt {

namespace checkpoints {

// With nobody left to hand over to, the member stays armed, so the chain never runs dry.
inline void HandOver(bb::Behaviour& member) {
    bb::Transform* chain = member.transform().parent();
    if (!chain || chain->childCount() < 2) return;
    chain->GetChild(1).gameObject().SetActive(true);
    bb::Destroy(member.gameObject());
}

}  // namespace checkpoints

}  // namespace brumbolt
