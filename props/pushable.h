#pragma once
// A light thing on the ground that the monster shoves along by walking into it: the walker
// stops a hair short of solid bodies, so contact alone would never move it. Within `reach` of
// the monster it slides straight away from it at `speed`, keeping its own fall.
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace brumbolt {

class pushable : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> player;
    float reach = 1.3f;  // metres, along the ground, centre to centre
    float speed = 5;     // metres per second
    bb::Ref<bb::Rigidbody> rb;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace brumbolt
