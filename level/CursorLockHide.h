#pragma once
// Hides the pointer when it starts and holds it locked to the middle of the window every frame,
// for scenes played without pointing. It gives the pointer back, visible and free, when it is
// switched off, goes with its scene, or the level ends: the popups that follow are used by
// pointing.
#include "platform/core/engine.h"

namespace brumbolt {

class CursorLockHide : public bb::Behaviour {
  public:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Release();
    bool held_ = false;
};

}  // namespace brumbolt
