#pragma once
// The shop panel: six items at fixed prices, one buy button each; the panel stays open between
// purchases and, after the third, hides itself and shows `coin` and `task`.
#include "platform/core/engine.h"

namespace brumbolt {

class onlineshopping : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> buypopup;
    bb::Ref<bb::GameObject> coin;
    bb::Ref<bb::GameObject> task;
    int a = 0;

    void buy10();
    void buy15();
    void buy20();
    void buy25();
    void buy30();
    void buy40();
    // The level's button that brings the panel up, and the panel's own close button. A panel
    // that is done stays down.
    void open();
    void close();

    void Update() override;
};

}  // namespace brumbolt
