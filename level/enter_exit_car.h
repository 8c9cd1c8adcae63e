#pragma once
// Sits on every car the monster can drive and performs the get-in and the get-out: it moves
// the monster's body into the car and out again, hands the car's controls, camera and
// dashboard over, swaps the HUD's control canvases, points the minimap at the camera in use and
// reports the sit-in and get-out objective names, so that either can be a level's task. The
// monster's EnterExitPlayer asks for a get-in with the "Act" message on the car's object.
#include <string>

#include "platform/core/engine.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/packages/vehicle_settings.h"
#include "platform/ui/button.h"

namespace brumbolt {

class GameManager;
class HUD_PopupManager;

class EnterExitCar : public bb::Behaviour {
  public:
    bb::VehicleSettings* SettingsInstance = nullptr;
    bb::Ref<bb::VehicleController> carController;
    bb::Ref<bb::GameObject> carCamera;
    bb::Ref<bb::GameObject> player;
    bb::Ref<bb::GameObject> dashboard;
    bb::Ref<bb::Transform> getOutPosition;
    bb::Ref<bb::GameObject> Driver;
    bb::Ref<GameManager> gameManager;
    bb::Ref<bb::Button> GetOutCar;
    bool isPlayerIn = false;
    bool opened = false;
    float waitTime = 1;
    bool temp = false;
    std::string sitInObjectiveName = "SitInCar";
    std::string GetOutObjectiveName = "GetOutofCar";

    void Act(bb::GameObject* who);
    void GetIn();
    void GetOutofCar();
    void GetOut();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    HUD_PopupManager& Hud() const;  // on the game manager's object
    float Speed() const;
    // What a get-out tells the level and the HUD, by button or by key.
    void LeaveCar();
    void PointMinimapAt(bb::GameObject& cameraRig, bool atCamera);
    void ShowFirstChild(bool on);
    bb::Routine HoldGetIn();
    bb::Routine HideDashboard();
    bool holdsButton_ = false;  // this car was got into and still answers for the get-out button
};

}  // namespace brumbolt
