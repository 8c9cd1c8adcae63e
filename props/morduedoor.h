#pragma once
// The morgue door: its hand button is up only while the monster is the last to have entered,
// and the press opens the door and, once its sound is over, slides the bed out.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"

namespace brumbolt {

class morduedoor : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> doorToOpen, morguebed;
    bb::Ref<bb::Button> hand;
    bb::Ref<bb::GameObject> dooropensound;

    void actionbtndoor();
    void OnTriggerEnter(bb::Collider& other) override;

  private:
    bb::Routine Open();
};

}  // namespace brumbolt
