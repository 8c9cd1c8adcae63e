#pragma once
// The fighting kit's status of one fighter (the monster or an enemy): hit points, the damage
// of the last hit taken, and death. Every hit the monster (tagged "Player") takes and every
// death of an enemy (tagged "Enemy") is reported to the game's tally (combat_reports.h). A hit
// flashes the fighter's meshes and models; a fighter set to fall drops over on death and is
// removed a few seconds later.
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/render/material.h"

namespace bb {

class CombatantStatus : public Behaviour {
  public:
    float hitPoints = 100;
    Color flashColor{1, 1, 1, 1};
    float flashTime = 0.15f;   // seconds the hit flash shows
    bool fallOnDeath = true;   // an enemy drops; the monster stays standing
    float corpseLifetime = 3;  // seconds on the ground before the body is removed; 0 keeps it

    // Set while the game runs.
    float lastDamage = 0;  // the damage of the last hit taken
    int hitsTaken = 0;
    bool dead = false;
    bool flashing = false;

    void TakeHit(float damage);

  private:
    bb::Routine Flash();
    bb::Routine Fall();
    bb::Coroutine flash_;
    std::vector<std::pair<MaterialRef, Color>> lit_;  // the colours a flash hides
};

}  // namespace bb
