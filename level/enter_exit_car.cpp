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
Ref<HUD_PopupManager> HudOf(const Ref<GameManager>& gm) {
    if (!gm) return {};
    return gm->gameObject().GetComponent<HUD_PopupManager>();
}
void ShowCanvas(const Ref<Canvas>& canvas, bool on) {
    if (!canvas) return;
    if (on) canvas->gameObject().SetActive(true);
    canvas->SetEnabled(on);
}
}  // namespace

void EnterExitCar::Awake() {
    SettingsInstance = &VehicleSettings::Instance();
    carController = GetComponent<VehicleController>();
    Resolve();
    if (!getOutPosition) {
        GameObject& spot = *GameObject::Create("Get Out Position");
        spot.transform().SetParent(&transform(), false);
        spot.transform().SetLocalPosition({-1.5f, 0, 0});
        spot.transform().SetLocalRotation(Quaternion{1, 0, 0, 0});
        getOutPosition = &spot.transform();
    }
}

// The scene's chase camera, game manager and dashboard may be loaded after the car, so what
// waking could not find is looked for again when the scene starts and at a get-in, which the
// level manager may ask for before this component has started.
void EnterExitCar::Resolve() {
    if (!carCamera)
        if (auto cam = FindInScene<VehicleCamera>()) carCamera = &cam->gameObject();
    if (!gameManager)
        if (GameObject* g = Engine::Get().FindWithTag("GameManager")) {
            gameManager = g->GetComponent<GameManager>();
            if (auto hud = g->GetComponent<HUD_PopupManager>()) GetOutCar = hud->GetOutOfCar;
            if (GetOutCar) GetOutCar->onClick.AddListener([this] { GetOutofCar(); }, this);
        }
    if (!dashboard)
        if (auto dash = FindInScene<VehicleDashboard>()) dashboard = &dash->gameObject();
}

void EnterExitCar::Start() {
    Resolve();
    if (dashboard) StartCoroutine(HideDashboard());
}

Routine EnterExitCar::HideDashboard() {
    co_await EndOfFrame();
    if (dashboard) dashboard->SetActive(false);
}

float EnterExitCar::Speed() const {
    return carController ? carController->speed() : 0.0f;
}

void EnterExitCar::Update() {
    const float speed = Speed();
    if (Input::GetKeyDown(SettingsInstance->enterExitKey) && opened && !temp) {
        // The key is the quick way out: no fades and no report, so the level's state and
        // objectives only follow the button.
        if (speed < 0.5f) {
            GetOut();
            temp = false;
            opened = false;
        }
    }
    if (GetOutCar) GetOutCar->gameObject().SetActive(speed < 0.1f && opened);
    if (!isPlayerIn && carController) carController->canControl = false;
}

void EnterExitCar::Act(GameObject* who) {
    Resolve();
    player = who;
    if (!player && LevelManager::instance) player = LevelManager::instance->Player;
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

void EnterExitCar::ShowFirstChild(bool on) {
    if (transform().childCount() > 0) transform().GetChild(0).gameObject().SetActive(on);
}

void EnterExitCar::PointMinimapAt(const Ref<GameObject>& cameraRig, bool atCamera) {
    auto hud = HudOf(gameManager);
    if (!hud || !hud->Minimap || !cameraRig) return;
    auto nav = hud->Minimap->GetComponent<NavigationHUD>();
    if (!nav) return;
    auto cam = cameraRig->GetComponentInChildren<Camera>(true);
    nav->playerCamera = cam;
    if (atCamera)
        nav->playerTransform = cam ? Ref<Transform>(&cam->transform()) : Ref<Transform>{};
    else
        nav->playerTransform = &cameraRig->transform();
}

void EnterExitCar::GetIn() {
    isPlayerIn = true;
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
    if (player) {
        player->transform().SetParent(&transform(), false);
        player->transform().SetLocalPosition({0, 0, 0});
        player->transform().SetLocalRotation(Quaternion{1, 0, 0, 0});
        player->SetActive(false);
    }
    if (carController) carController->canControl = true;
    if (Driver) Driver->SetActive(true);
    auto hud = HudOf(gameManager);
    if (hud) ShowCanvas(hud->VehicleCanvas, true);
    if (LevelManager::instance) PointMinimapAt(LevelManager::instance->VehiclesCamera, true);
    LevelManager::instance->TaskCompleted(sitInObjectiveName);
    if (dashboard) {
        dashboard->SetActive(true);
        if (auto dash = dashboard->GetComponent<VehicleDashboard>())
            dash->AttachVehicle(carController.get());
    }
    if (carController && !carController->engineRunning) gameObject().SendMessage("StartEngine");
    Cursor::SetLockState(CursorLockMode::None);
}

void EnterExitCar::GetOutofCar() {
    if (!opened || temp || Speed() >= 0.1f) return;
    ShowFirstChild(true);
    auto hud = HudOf(gameManager);
    if (hud && hud->fader) hud->fader->FadeIn(1);
    LevelManager::instance->SetPlayerState(PlayerState::onFoot);
    if (hud) ShowCanvas(hud->VehicleCanvas, false);
    PointMinimapAt(LevelManager::instance->PlayerCamera, false);
    if (hud && hud->fader) hud->fader->FadeOut(2);
    Invoke("GetOut", 1);
    temp = false;
    opened = false;
    if (hud) ShowCanvas(hud->PlayerControls, true);
    LevelManager::instance->TaskCompleted(GetOutObjectiveName);
}

void EnterExitCar::GetOut() {
    isPlayerIn = false;
    if (player) {
        player->transform().SetParent(nullptr, true);
        player->transform().SetPositionAndRotation(getOutPosition->position(),
                                                   getOutPosition->rotation());
    }
    if (Driver) Driver->SetActive(false);
    if (player) {
        const Vector3 e = player->transform().eulerAngles();
        player->transform().SetRotation(math::Euler(0, e.y, 0));
    }
    if (carCamera) carCamera->SetActive(false);
    if (player) player->SetActive(true);
    if (carController) {
        carController->canControl = false;
        if (!SettingsInstance->keepEnginesAlive) carController->engineRunning = false;
    }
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
