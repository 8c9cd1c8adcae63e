#pragma once
// Sits on the monster. Every frame it looks a short way ahead for a car it could climb into
// and offers the HUD's sit-in button while one is there; the button (after a fade) or the
// keyboard's enter/exit key then asks that car for a get-in. The level manager seats the
// monster directly for a level that starts riding (startSitIn), without fades.
#include <string>

#include "platform/core/engine.h"
#include "platform/packages/vehicle_settings.h"
#include "platform/physics/physics.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_tree.h"

namespace brumbolt {

class GameManager;
class HUD_PopupManager;

enum class PlayerType : int32_t { FPS = 0, TPS = 1 };

class EnterExitPlayer : public bb::Behaviour {
  public:
    bb::VehicleSettings* SettingsInstance = nullptr;
    PlayerType playerType = PlayerType::FPS;
    bb::Ref<bb::GameObject> rootOfPlayer;
    float maxRayDistance = 2;
    float rayHeight = 1;
    bb::Ref<bb::GameObject> TPSCamera;
    bb::Ref<GameManager> gameManager;
    bb::Ref<bb::Button> SitInCar;
    bool showGui = false;
    bb::RaycastHit hit2;

    // The keyboard hint as last laid out by OnGUI; empty text while none is drawn.
    std::string hintText;
    bb::ScreenRect hintRect;

    void startSitIn(bb::Transform* vehicle);
    void Sitin();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;

  private:
    HUD_PopupManager& Hud() const;  // on the game manager's object
    void SendAct(bb::GameObject* car);
    bb::Routine SitInSequence(bb::Ref<bb::GameObject> car);
};

}  // namespace brumbolt
