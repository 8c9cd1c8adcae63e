#pragma once
// The patient: the monster arriving with the first-aid box in hand gets the action button, and
// the press treats the patient and uses the box up.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"

namespace brumbolt {

class firstaidgive : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> firdaidinhand, firstaidaction, patient1, patient2, bloodparticle;
    bb::Ref<bb::Button> firstaidbtninpanel;

    void firstaidactionbtnfun();
    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
