#include "level/enter_exit_car.h"

#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/packages/navigation_hud.h"
#include "platform/packages/scene_search.h"
#include "platform/packages/vehicle_camera.h"
#include "platform/packages/vehicle_dashboard.h"
#include "platform/render/camera.h"

using namespace bb;

namespace brumbolt {

namespace {
void ShowCanvas(Canvas& canvas, bool on) {
    if (on) canvas.gameObject().SetActive(true);
    canvas.SetEnabled(on);
}
}  // namespace

void EnterExitCar::Awake() {
    SettingsInstance = &VehicleSettings::Instance();
    carController = GetComponent<VehicleController>();
    // A scene without a chase camera or a dashboard is allowed: the steps that use them skip.
    if (auto cam = FindInScene<VehicleCamera>()) carCamera = &cam->gameObject();
    // The HUD hook-up is a step of its own, so a scene without its game manager still gets the
    // get-out position below.
    Engine::Get().Guard(this, "Awake (game manager)", [&] {
        Ref<GameObject> managers = GameObject::FindWithTag("GameManager");
        gameManager = managers->GetComponent<GameManager>();
        GetOutCar = Hud().GetOutOfCar;
        // Without the HUD's get-out button the keyboard's way out still works.
        if (GetOutCar) GetOutCar->onClick.AddListener([this] { GetOutofCar(); }, this);
    });
    if (auto dash = FindInScene<VehicleDashboard>()) dashboard = &dash->gameObject();
    if (!getOutPosition) {
        GameObject& spot = *GameObject::Create("Get Out Position");
        spot.transform().SetParent(&transform(), false);
        spot.transform().SetLocalPosition({-1.5f, 0, 0});
        spot.transform().SetLocalRotation(Quaternion{1, 0, 0, 0});
        getOutPosition = &spot.transform();
    }
}

HUD_PopupManager& EnterExitCar::Hud() const {
    return *gameManager->gameObject().GetComponent<HUD_PopupManager>();
}

void EnterExitCar::Start() {
    if (dashboard) StartCoroutine(HideDashboard());
}

Routine EnterExitCar::HideDashboard() {
    co_await EndOfFrame();
    dashboard->SetActive(false);
}

float EnterExitCar::Speed() const {
    return carController->speed();
}

void EnterExitCar::Update() {
    const float speed = Speed();
    if (Input::GetKeyDown(SettingsInstance->enterExitKey) && opened && !temp) {
        // The key is the quick way out: no fades, but the level hears of it just as it hears
        // of the button, or it would go on believing the monster rides.
        if (speed < 0.5f) {
            GetOut();
            LeaveCar();
        }
    }
    // The get-out button is the HUD's one for every car in the scene: only the car that was
    // got into shows or hides it, down to the frame after the player leaves, so a parked car
    // elsewhere does not hide it from the driver.
    if (GetOutCar && holdsButton_) {
        GetOutCar->gameObject().SetActive(speed < 0.1f && opened);
        holdsButton_ = opened;
    }
    if (!isPlayerIn) carController->canControl = false;
}

void EnterExitCar::Act(GameObject* who) {
    player = who;
    if (!player) player = LevelManager::instance->Player;
    if (opened || temp) return;
    GetIn();
    temp = true;
    opened = true;
    StartCoroutine(HoldGetIn());
}

Routine EnterExitCar::HoldGetIn() {
    co_await Wait(waitTime);
    temp = false;
}

// A car whose body is not a child of its own shows nothing while empty.
void EnterExitCar::ShowFirstChild(bool on) {
    if (transform().childCount() > 0) transform().GetChild(0).gameObject().SetActive(on);
}

void EnterExitCar::PointMinimapAt(GameObject& cameraRig, bool atCamera) {
    NavigationHUD& nav = *Hud().Minimap->GetComponent<NavigationHUD>();
    auto cam = cameraRig.GetComponentInChildren<Camera>(true);
    nav.playerCamera = cam;
    if (atCamera)
        nav.playerTransform = &cam->transform();
    else
        nav.playerTransform = &cameraRig.transform();
}

void EnterExitCar::GetIn() {
    isPlayerIn = true;
    holdsButton_ = true;
    Ref<VehicleCamera> chase =
        carCamera ? carCamera->GetComponent<VehicleCamera>() : Ref<VehicleCamera>{};
    if (chase) chase->SetPlayerVehicle(&gameObject());
    if (carCamera) carCamera->SetActive(true);
    LevelManager::instance->SetPlayerState(PlayerState::onRide);
    if (chase) {
        // Past the last view, so the change request opens on the first one.
        chase->cameraSwitchView = 10;
        chase->ChangeCamera();
    }
    ShowFirstChild(false);
    if (chase) chase->SetPlayerVehicle(&gameObject());
    player->transform().SetParent(&transform(), false);
    player->transform().SetLocalPosition({0, 0, 0});
    player->transform().SetLocalRotation(Quaternion{1, 0, 0, 0});
    player->SetActive(false);
    carController->canControl = true;
    // The driver figure is optional dressing.
    if (Driver) Driver->SetActive(true);
    // The on-foot joystick would steer the hidden body and cover the pedals.
    Hud().PlayerControls->SetEnabled(false);
    ShowCanvas(*Hud().VehicleCanvas, true);
    PointMinimapAt(*LevelManager::instance->VehiclesCamera, true);
    LevelManager::instance->TaskCompleted(sitInObjectiveName);
    if (dashboard) {
        dashboard->SetActive(true);
        dashboard->GetComponent<VehicleDashboard>()->AttachVehicle(carController.get());
    }
    if (!carController->engineRunning) gameObject().SendMessage("StartEngine");
    Cursor::SetLockState(CursorLockMode::None);
}

void EnterExitCar::GetOutofCar() {
    if (!opened || temp || Speed() >= 0.1f) return;
    HUD_PopupManager& hud = Hud();
    hud.fader->FadeIn(1);
    hud.fader->FadeOut(2);
    Invoke("GetOut", 1);
    LeaveCar();
}

void EnterExitCar::LeaveCar() {
    temp = false;
    opened = false;
    ShowFirstChild(true);
    HUD_PopupManager& hud = Hud();
    LevelManager::instance->SetPlayerState(PlayerState::onFoot);
    ShowCanvas(*hud.VehicleCanvas, false);
    PointMinimapAt(*LevelManager::instance->PlayerCamera, false);
    ShowCanvas(*hud.PlayerControls, true);
    LevelManager::instance->TaskCompleted(GetOutObjectiveName);
}

void EnterExitCar::GetOut() {
    isPlayerIn = false;
    player->transform().SetParent(nullptr, true);
    player->transform().SetPositionAndRotation(getOutPosition->position(),
                                               getOutPosition->rotation());
    if (Driver) Driver->SetActive(false);
    const Vector3 e = player->transform().eulerAngles();
    player->transform().SetRotation(math::Euler(0, e.y, 0));
    if (carCamera) carCamera->SetActive(false);
    player->SetActive(true);
    carController->canControl = false;
    if (!SettingsInstance->keepEnginesAlive) carController->engineRunning = false;
    if (dashboard) dashboard->SetActive(false);
}

BB_REGISTER(EnterExitCar, "EnterExitCar") {
    type.State("carController", &EnterExitCar::carController);
    type.State("carCamera", &EnterExitCar::carCamera);
    type.State("player", &EnterExitCar::player);
    type.State("dashboard", &EnterExitCar::dashboard);
    type.Field("getOutPosition", &EnterExitCar::getOutPosition);
    type.Field("Driver", &EnterExitCar::Driver);
    type.State("gameManager", &EnterExitCar::gameManager);
    type.State("GetOutCar", &EnterExitCar::GetOutCar);
    type.State("isPlayerIn", &EnterExitCar::isPlayerIn);
    type.State("opened", &EnterExitCar::opened);
    type.Field("waitTime", &EnterExitCar::waitTime);
    type.State("temp", &EnterExitCar::temp);
    type.Field("sitInObjectiveName", &EnterExitCar::sitInObjectiveName);
    type.Field("GetOutObjectiveName", &EnterExitCar::GetOutObjectiveName);
    type.Op("Act", &EnterExitCar::Act);
    type.Op("GetIn", &EnterExitCar::GetIn);
    type.Op("GetOutofCar", &EnterExitCar::GetOutofCar);
    type.Op("GetOut", &EnterExitCar::GetOut);
}

}  // namespace brumbolt
