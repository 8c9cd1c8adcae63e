#pragma once
// Footprints left along the monster's way: one every few seconds once the scene has settled,
// each fading out after a while, so only a short trail is ever on the ground.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class footstepsinitiate : public bb::Behaviour {
  public:
    static constexpr double kFirst = 10;
    static constexpr double kEvery = 3;
    static constexpr double kLasts = 10;

    bb::Ref<bb::GameObject> footprint;
    bb::Ref<bb::Transform> feetposition;
    bb::Ref<bb::Transform> feetrot;
    bool playerin = false;

    void Start() override;
    void myf();
    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;
};

}  // namespace brumbolt
