/*
 * Sends the walker off once at start, then copies the agent's velocity into the animator on every
 * update through a helper that NM_Patrol also calls, and zeroes both values on disable.
 */
#include "checkpoints/nm_move_to_des.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void checkpoints::FeedWalk(Animator& anim, const NavMeshAgent& agent) {
    anim.SetFloat("x", agent.velocity.x);
    anim.SetFloat("y", agent.velocity.y);
}

void NM_MoveToDes::Start() {
    agent = GetComponent<NavMeshAgent>();
    anim = GetComponent<Animator>();
    // Taken once: a goal moved later is not followed.
    agent->SetDestination(goal->position());
}

void NM_MoveToDes::Update() {
    checkpoints::FeedWalk(*anim, *agent);
}

void NM_MoveToDes::OnDisable() {
    // The animator is looked up in Start, so a walker disabled before that has nothing to reset.
    if (!anim) return;
    anim->SetFloat("x", 0);
    anim->SetFloat("y", 0);
}

BB_REGISTER(NM_MoveToDes, "NM_MoveToDes") {
    type.Field("goal", &NM_MoveToDes::goal);
    type.State("agent", &NM_MoveToDes::agent);
    type.State("anim", &NM_MoveToDes::anim);
}

}  // namespace brumbolt
