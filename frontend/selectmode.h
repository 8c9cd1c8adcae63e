#pragma once
// The difficulty-mode buttons: each stores its mode under "clowns" and goes to the loading
// screen, which plays the level stored under "key".
#include "platform/core/engine.h"

namespace brumbolt {

class selectmode : public bb::Behaviour {
  public:
    int speed = 0;  // mirrors "clowns": 2 easy, 3 medium, 4 difficult

    void Start() override;
    void easy();
    void medium();
    void difficult();
};

}  // namespace brumbolt
