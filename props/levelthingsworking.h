#pragma once
// The "work" task: each tap fills the slider by 0.05 with the controls hidden; the tap that
// fills it hides the task and gives the controls back.
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace brumbolt {

class levelthingsworking : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> feder;
    bb::Ref<bb::GameObject> workinganim;
    bb::Ref<bb::Button> playtask;
    bb::Ref<bb::Slider> slide;
    float currentValue = 0;
    bool a = true;
    bool b = false;

    void starttask();
};

}  // namespace brumbolt
