#pragma once
// The city's traffic and pedestrians in a level: cars that drive their road loops and people
// who walk the pavements. They set off when play begins (the objects of `held` are activated
// at OK) and stop where they are once the level has ended, so nothing drives through the
// success or failure popup.
#include <vector>

#include "platform/core/engine.h"

namespace brumbolt {

class CityLife : public bb::Behaviour {
  public:
    std::vector<bb::Ref<bb::GameObject>> held;     // inactive until play begins
    std::vector<bb::Ref<bb::GameObject>> cars;     // carry an AI driver and a car controller
    std::vector<bb::Ref<bb::GameObject>> walkers;  // carry a navigation agent
    bool stopped = false;

    void Begin();
    void StopAll();
    void Start() override;
    void Update() override;

  private:
    void HookOK();
    bool hooked_ = false;
};

}  // namespace brumbolt
