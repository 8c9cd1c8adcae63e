#pragma once
// The hand-over every member of a mission chain shares: the member being played is always the
// first child of the chain, so the next one is the child at index 1.
#include "platform/core/engine.h"

namespace brumbolt {

namespace checkpoints {

// With nobody left to hand over to, the member stays armed, so the chain never runs dry.
// `beforeWaking` runs only when there is a next member, just before it wakes.
template <class F>
void HandOver(bb::Behaviour& member, F&& beforeWaking) {
    bb::Transform* chain = member.transform().parent();
    if (!chain || chain->childCount() < 2) return;
    beforeWaking();
    chain->GetChild(1).gameObject().SetActive(true);
    bb::Destroy(member.gameObject());
}

inline void HandOver(bb::Behaviour& member) {
    HandOver(member, [] {});
}

}  // namespace checkpoints

}  // namespace brumbolt
