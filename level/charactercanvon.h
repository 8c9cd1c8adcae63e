#pragma once
// The character panel in the middle of a level: its button clears the HUD items away, takes the
// on-screen controls and the popup canvas off the screen and stops the game; the panel's select
// button brings them back and lets the game run again. The time display is not brought back:
// once the panel has been used, the level plays on without it.
#include <cstdint>

#include "platform/core/engine.h"

namespace brumbolt {

class charactercanvon : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> panel;
    bb::Ref<bb::GameObject> popoupcanv;
    bb::Ref<bb::GameObject> timee;
    bb::Ref<bb::GameObject> pausebtn;
    bb::Ref<bb::GameObject> taskk;
    bb::Ref<bb::GameObject> myshopbtn;
    bb::Ref<bb::GameObject> coinimage;
    int32_t s1 = 0;

    void shopbtn();
    void slectbtnfn();
};

}  // namespace brumbolt
