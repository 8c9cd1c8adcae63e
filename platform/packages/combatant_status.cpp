#include "platform/packages/combatant_status.h"

#include <vector>

#include "platform/core/registry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/packages/combat_reports.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"

namespace bb {

void CombatantStatus::TakeHit(float damage) {
    if (dead) return;
    lastDamage = damage;
    ++hitsTaken;
    hitPoints -= damage;
    if (flashTime > 0) {
        if (flashing) StopCoroutine(flash_);
        flash_ = StartCoroutine(Flash());
    }
    CombatReports* reports = CombatReports::Receiver();
    if (reports && CompareTag("Player")) reports->HitTaken(*this);
    if (hitPoints > 0) return;
    dead = true;
    if (reports && CompareTag("Enemy")) reports->EnemyDied(*this);
    if (fallOnDeath) StartCoroutine(Fall());
}

// Each mesh gets a material of its own the first time it flashes, so one enemy's flash does not
// light up every enemy that shares its look. A hit during a flash starts it again and keeps the
// colours from before the first.
Routine CombatantStatus::Flash() {
    flashing = true;
    if (lit_.empty())
        for (auto& r : gameObject().GetComponentsInChildren<Renderer>()) {
            MaterialRef m = r->material();
            if (m) lit_.emplace_back(m, m->color);
        }
    for (auto& [m, was] : lit_)
        if (m) m->color = flashColor;
    co_await Wait(flashTime);
    for (auto& [m, was] : lit_)
        if (m) m->color = was;
    lit_.clear();
    flashing = false;
}

// The body stops walking, stops blocking, tips over backwards in half a second and lies there.
Routine CombatantStatus::Fall() {
    if (auto agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    for (auto& c : gameObject().GetComponentsInChildren<Collider>()) c->SetEnabled(false);
    const Quaternion upright = transform().rotation();
    const Quaternion lying = upright * glm::angleAxis(glm::radians(-85.0f), Vector3(1, 0, 0));
    const double start = Time::time;
    while (Time::time - start < 0.5) {
        const float k = static_cast<float>((Time::time - start) / 0.5);
        transform().SetRotation(glm::slerp(upright, lying, k));
        co_await NextFrame();
    }
    transform().SetRotation(lying);
    if (corpseLifetime > 0) Destroy(gameObject(), corpseLifetime);
}

BB_REGISTER(CombatantStatus, "CombatantStatus") {
    type.Field("hitPoints", &CombatantStatus::hitPoints);
    type.Field("flashColor", &CombatantStatus::flashColor);
    type.Field("flashTime", &CombatantStatus::flashTime);
    type.Field("fallOnDeath", &CombatantStatus::fallOnDeath);
    type.Field("corpseLifetime", &CombatantStatus::corpseLifetime);
    type.State("lastDamage", &CombatantStatus::lastDamage);
    type.State("hitsTaken", &CombatantStatus::hitsTaken);
    type.State("dead", &CombatantStatus::dead);
    type.State("flashing", &CombatantStatus::flashing);
    type.Op("TakeHit", &CombatantStatus::TakeHit);
}

}  // namespace bb
