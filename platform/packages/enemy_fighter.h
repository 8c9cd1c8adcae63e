#pragma once
// The fighting kit's enemy: it finds the monster (the object tagged "Player") on the navigation
// mesh, walks up to it, and once within reach swings at it on a cool-down: a wind-up, then the
// blow, which lands only if the monster is still within reach. It needs a NavMeshAgent and a
// CombatantStatus beside it; dead, it does nothing more.
#include "platform/core/engine.h"

namespace bb {

class EnemyFighter : public Behaviour {
  public:
    Ref<GameObject> target;    // empty: the object tagged "Player"
    Ref<Transform> arm;        // raised on the wind-up, swung down on the blow
    float attackRange = 2.5f;  // metres, centre to centre along the ground
    float attackDamage = 20;
    float attackCooldown = 2;      // seconds from one swing to the next
    float windUp = 0.5f;           // seconds from the start of a swing to the blow
    float repathInterval = 0.25f;  // seconds between new destinations while it walks

    // Set while the game runs.
    int swings = 0;
    int blowsLanded = 0;
    bool windingUp = false;

    void Start() override;
    void Update() override;

  private:
    float Reach() const;  // the distance to the target along the ground
    bb::Routine Swing();
    double nextSwing_ = 0;
    double nextPath_ = 0;
};

}  // namespace bb
