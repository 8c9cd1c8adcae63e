#include "level/enter_exit_player.h"

#include "level/enter_exit_car.h"
#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "platform/core/application.h"
#include "platform/core/gui.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/packages/scene_search.h"
#include "platform/packages/vehicle_camera.h"
#include "platform/packages/vehicle_controller.h"

using namespace bb;

namespace brumbolt {

BB_ENUM(PlayerType, "PlayerType", {{"FPS", 0}, {"TPS", 1}});

namespace {
bool Within(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parentObject())
        if (g == root) return true;
    return false;
}
}  // namespace

void EnterExitPlayer::Awake() {
    SettingsInstance = &VehicleSettings::Instance();
}

// A body without a camera rig of its own (the first-person kind) has nothing to switch.
void EnterExitPlayer::OnEnable() {
    if (TPSCamera) TPSCamera->SetActive(true);
}

void EnterExitPlayer::OnDisable() {
    if (TPSCamera) TPSCamera->SetActive(false);
}

HUD_PopupManager& EnterExitPlayer::Hud() const {
    return *gameManager->gameObject().GetComponent<HUD_PopupManager>();
}

void EnterExitPlayer::Start() {
    // Both are normally left empty: the body's own root and the scene's game manager are the
    // defaults.
    if (!rootOfPlayer) rootOfPlayer = &transform().root().gameObject();
    if (!gameManager)
        gameManager = GameObject::FindWithTag("GameManager")->GetComponent<GameManager>();
    // A scene may have no chase camera: nothing to hide then.
    if (auto chase = FindInScene<VehicleCamera>()) chase->gameObject().SetActive(false);
    SitInCar = Hud().SitInCar;
    if (SitInCar)
        SitInCar->onClick.AddListener([this] { Sitin(); }, this);
    else
        Debug::Log("no button");
}

// Nothing ahead, or a car without a controller: no receiver, and that is allowed.
void EnterExitPlayer::SendAct(GameObject* car) {
    if (!car) return;
    auto controller = car->GetComponentInParent<VehicleController>();
    if (!controller) return;
    controller->gameObject().SendMessage("Act", Value(Ref<Object>(rootOfPlayer.get())));
    // However the player got in, the sit-in button goes: left up, it would show again with the
    // on-foot controls the moment the player gets out, while the monster is still inside.
    if (SitInCar) SitInCar->gameObject().SetActive(false);
}

void EnterExitPlayer::startSitIn(Transform* vehicle) {
    SendAct(vehicle ? &vehicle->gameObject() : nullptr);
}

void EnterExitPlayer::Sitin() {
    Ref<GameObject> car;
    if (hit2.collider) car = &hit2.collider->gameObject();
    StartCoroutine(SitInSequence(car));
    Debug::Log(gameManager->gameObject().name());
}

Routine EnterExitPlayer::SitInSequence(Ref<GameObject> car) {
    HUD_PopupManager& hud = Hud();
    hud.fader->FadeIn(1);
    hud.fader->FadeOut(2);
    hud.PlayerControls->SetEnabled(false);
    co_await Wait(1);
    SendAct(car.get());
    // The keyboard path works without the HUD's sit-in button.
    if (SitInCar) SitInCar->gameObject().SetActive(false);
}

void EnterExitPlayer::Update() {
    Vector3 origin = transform().position();
    if (playerType == PlayerType::TPS) origin += math::kUp * rayHeight;
    // The monster's own colliders are skipped: the ray starts inside them.
    RaycastHit hit;
    bool found = false;
    for (auto& h : Physics::RaycastAll(origin, transform().forward(), maxRayDistance)) {
        if (!h.collider || Within(&h.collider->gameObject(), rootOfPlayer.get())) continue;
        hit = h;
        found = true;
        break;
    }
    Ref<EnterExitCar> car;
    if (found) car = hit.collider->gameObject().GetComponentInParent<EnterExitCar>();
    const bool shown = SitInCar && SitInCar->gameObject().activeSelf();
    if (car) {
        if (SitInCar && !shown && !car->isPlayerIn) SitInCar->gameObject().SetActive(true);
        if (Input::GetKeyDown(SettingsInstance->enterExitKey)) SendAct(&hit.collider->gameObject());
    } else if (shown) {
        SitInCar->gameObject().SetActive(false);
    }
    hit2 = found ? hit : RaycastHit{};
}

void EnterExitPlayer::OnGUI() {
    hintText.clear();
    if (!showGui || SettingsInstance->controllerType != 0) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    hintText = "Press ''" + SettingsInstance->enterExitKey + "'' key to Get In";
    hintRect = ScreenRect{w - w / 1.7f, h - h / 1.2f, 800, 100};
    GUI::Label(hintRect.x, hintRect.y, hintRect.width, hintRect.height, hintText);
}

BB_REGISTER(EnterExitPlayer, "EnterExitPlayer") {
    type.Field("playerType", &EnterExitPlayer::playerType);
    type.Field("rootOfPlayer", &EnterExitPlayer::rootOfPlayer);
    type.Field("maxRayDistance", &EnterExitPlayer::maxRayDistance);
    type.Field("rayHeight", &EnterExitPlayer::rayHeight);
    type.Field("TPSCamera", &EnterExitPlayer::TPSCamera);
    type.State("gameManager", &EnterExitPlayer::gameManager);
    type.State("SitInCar", &EnterExitPlayer::SitInCar);
    type.Field("showGui", &EnterExitPlayer::showGui);
    type.State("hit2", &EnterExitPlayer::hit2);
    type.Op("startSitIn", &EnterExitPlayer::startSitIn);
    type.Op("Sitin", &EnterExitPlayer::Sitin);
}

}  // namespace brumbolt
