#pragma once
// A door that opens with the key the monster carries: arriving with it brings up the hand
// button, and the press opens the door, uses the key up and lets the spear appear.
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"

namespace brumbolt {

class lockeddoor : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> doorToOpen;
    bb::Ref<bb::Button> hand;
    bb::Ref<bb::Button> keypanelbtn;
    bb::Ref<bb::GameObject> dooropensound;
    bb::Ref<bb::GameObject> key1;
    std::string ObjectiveName;

    void actionbtndoor();
    void OnTriggerEnter(bb::Collider& other) override;

  private:
    bb::Routine DoorSound();
};

}  // namespace brumbolt
