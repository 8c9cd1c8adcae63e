#pragma once
// The torch's beam: the spot light goes where the monster goes, pointing ahead and a little
// down, and fades with the battery's charge.
#include "platform/core/engine.h"
#include "platform/render/light.h"

namespace brumbolt {

class torchbeam : public bb::Behaviour {
  public:
    bb::Ref<bb::Transform> holder;
    float height = 1.2f;
    float pitch = 20;  // degrees below the holder's forward
    float fullIntensity = 3;

    void LateUpdate() override;
};

}  // namespace brumbolt
