#pragma once
// A chain member that jumps the monster to another place behind a screen fade and swaps the
// environment shown before and after the jump, then hands over. The monster has to walk onto
// it, so while it is the member being played it is the one the guidance arrow points at.
#include "checkpoints/check_point_system.h"

namespace brumbolt {

class HUD_PopupManager;

class Transponder : public bb::Behaviour {
  public:
    bb::Ref<bb::Transform> TargetLocation;
    bb::Ref<LevelManager> LM;
    bb::Ref<bb::GameObject> OldEnv;
    bb::Ref<bb::GameObject> NewEnv;

    void ActivateNext();
    bb::Routine Transpond(bb::Ref<bb::Collider> other);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(bb::Collider& other) override;

  private:
    bb::Ref<HUD_PopupManager> Hud() const;
};

}  // namespace brumbolt
