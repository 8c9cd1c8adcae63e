/*
 * Runs an enemy's chase and attack. Update either walks towards the target, renewing the path at
 * intervals, or, once in range, halts, turns to face it and starts Swing when the cool-down is
 * over. Swing waits out the wind-up, then checks death and distance afresh before it passes the
 * damage to the target's CombatantStatus.
 */
#include "platform/packages/enemy_fighter.h"

#include "platform/core/registry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/packages/combatant_status.h"

namespace bb {

void EnemyFighter::Start() {
    if (!target) target = GameObject::FindWithTag("Player");
    // The first swing comes after one wind-up's worth of closing in, not on arrival.
    nextSwing_ = Time::time + windUp;
}

// Callers must have checked `target` first.
float EnemyFighter::Reach() const {
    Vector3 d = target->transform().position() - transform().position();
    d.y = 0;
    return glm::length(d);
}

void EnemyFighter::Update() {
    auto status = GetComponent<CombatantStatus>();
    if (status && status->dead) return;
    if (!target) return;
    auto agent = GetComponent<NavMeshAgent>();
    if (Reach() <= attackRange) {
        if (agent) agent->isStopped = true;
        Vector3 to = target->transform().position() - transform().position();
        to.y = 0;
        // With the target straight above or below there is no direction to face, so the old
        // rotation stays.
        if (glm::length(to) > 1e-3f) transform().SetRotation(math::LookRotation(to));
        if (!windingUp && Time::time >= nextSwing_) {
            // The cool-down runs from the start of the swing, not from the blow.
            nextSwing_ = Time::time + attackCooldown;
            StartCoroutine(Swing());
        }
        return;
    }
    if (!agent) return;
    agent->isStopped = false;
    if (Time::time >= nextPath_) {
        nextPath_ = Time::time + repathInterval;
        agent->SetDestination(target->transform().position());
    }
}

Routine EnemyFighter::Swing() {
    windingUp = true;
    ++swings;
    if (arm) arm->SetLocalRotation(math::Euler(-120, 0, 0));
    co_await Wait(windUp);
    windingUp = false;
    if (arm) arm->SetLocalRotation(math::Euler(40, 0, 0));
    auto status = GetComponent<CombatantStatus>();
    // The target may have gone or moved during the wait. The blow allows a fifth more than the
    // range that started it: 3 m for an attackRange of 2.5.
    if ((!status || !status->dead) && target && Reach() <= attackRange * 1.2f)
        if (auto victim = target->GetComponent<CombatantStatus>()) {
            ++blowsLanded;
            victim->TakeHit(attackDamage);
        }
    co_await Wait(0.3);
    // The identity rotation (w comes first): the arm comes to rest there whatever pose it had
    // before the swing.
    if (arm) arm->SetLocalRotation(Quaternion(1, 0, 0, 0));
}

BB_REGISTER(EnemyFighter, "EnemyFighter") {
    type.Field("target", &EnemyFighter::target);
    type.Field("arm", &EnemyFighter::arm);
    type.Field("attackRange", &EnemyFighter::attackRange);
    type.Field("attackDamage", &EnemyFighter::attackDamage);
    type.Field("attackCooldown", &EnemyFighter::attackCooldown);
    type.Field("windUp", &EnemyFighter::windUp);
    type.Field("repathInterval", &EnemyFighter::repathInterval);
    type.State("swings", &EnemyFighter::swings);
    type.State("blowsLanded", &EnemyFighter::blowsLanded);
    type.State("windingUp", &EnemyFighter::windingUp);
}

}  // namespace bb
