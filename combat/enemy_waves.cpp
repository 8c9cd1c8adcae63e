/*
 * Start switches the waves off and launches Send, which takes them in list order: it activates
 * one, then waits until Cleared finds it down, its object is gone or maxWaveTime has passed.
 */
#include "combat/enemy_waves.h"

#include "platform/core/registry.h"
#include "platform/packages/combatant_status.h"

using namespace bb;

namespace brumbolt {

void EnemyWaves::Start() {
    for (auto& w : waves)
        if (w) w->SetActive(false);
    StartCoroutine(Send());
}

// Enemies that fell and were cleared away count as down too.
bool EnemyWaves::Cleared(const GameObject& wave) const {
    // A wave with no CombatantStatus left skips the loop and counts as cleared.
    for (auto& s : wave.GetComponentsInChildren<CombatantStatus>(true))
        if (!s->dead) return false;
    return true;
}

Routine EnemyWaves::Send() {
    if (hud) {
        // A HUD destroyed during the wait ends it too, so the waves are not held back for good.
        auto shown = [hud = hud] { return !hud || hud->enabled(); };
        co_await Until(shown);
    }
    co_await Wait(firstWaveDelay);
    for (auto& w : waves) {
        if (!w) continue;
        w->SetActive(true);
        ++sent;
        const double since = Time::time;
        auto downOrTimedOut = [this, wave = w, since] {
            return !wave || Cleared(*wave) || Time::time - since >= maxWaveTime;
        };
        co_await Until(downOrTimedOut);
    }
}

BB_REGISTER(EnemyWaves, "EnemyWaves") {
    type.Field("waves", &EnemyWaves::waves);
    type.Field("hud", &EnemyWaves::hud);
    type.Field("firstWaveDelay", &EnemyWaves::firstWaveDelay);
    type.Field("maxWaveTime", &EnemyWaves::maxWaveTime);
    type.State("sent", &EnemyWaves::sent);
}

}  // namespace brumbolt
