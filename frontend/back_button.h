#pragma once
// The on-screen way back from a front-end screen, beside the Escape key: a tap loads the screen
// before this one (the menu unless the scene says otherwise).
#include <string>

#include "platform/core/engine.h"

namespace brumbolt {

class BackButton : public bb::Behaviour {
  public:
    std::string scene = "Menu";

    void Back();
};

}  // namespace brumbolt
