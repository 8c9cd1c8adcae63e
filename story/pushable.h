#pragma once
// Someone the monster can shove along by walking into them: whenever the monster comes closer
// than `reach` (in the ground plane) they are put back at that distance, straight away from
// it, and kept inside `area` (a box: its position is the middle, its scale the size). They
// have no solid body of their own, so the monster never sticks on them.
#include "platform/core/engine.h"

namespace brumbolt {

class Pushable : public bb::Behaviour {
  public:
    bb::Ref<bb::Transform> pusher;
    float reach = 1.5f;
    bb::Ref<bb::Transform> area;  // optional: no bounds without one

    void Update() override;
    // From now on they stay where they are (locked in, led away).
    void Settle();
};

}  // namespace brumbolt
