#pragma once
// The destructible-objects package's melee damage area: asked to strike, it damages what lies
// within its radius around its own position, once per object per strike, and pushes the rigid
// bodies it finds there away from its centre. Trigger volumes and the body tagged "Player"
// (the striker itself) are skipped. Destructible objects lose hit points; fighters of the
// fighting kit take the hit. What each strike reached is kept for tests and the log.
#include "platform/core/engine.h"

namespace bb {

class MeleeDamageArea : public Behaviour {
  public:
    float radius = 3;
    float damage = 50;
    float pushForce = 8;  // metres per second given to a body at the centre, none at the edge

    // Set by each strike.
    int strikes = 0;
    int damagedLastStrike = 0;  // destructibles and fighters hit
    int pushedLastStrike = 0;   // rigid bodies pushed

    void Strike();
};

}  // namespace bb
