#pragma once
// The bowl's drop point: the drop button comes up when the bowl is carried in.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class bloodbowldrop : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> btn;

    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
