#include "level/hud_popup_manager.h"

#include "level/audio_manager.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/registry.h"
#include "platform/packages/joystick.h"
#include "platform/packages/touch_input.h"

using namespace bb;

namespace brumbolt {

Ref<HUD_PopupManager> HUD_PopupManager::Instance;

namespace {
PlayerState StateOf(const HUD_PopupManager& hud) {
    return hud.GetComponent<GameManager>()->levelManager->getPlayerState();
}

Joystick& JoystickOn(const Ref<GameObject>& controls) {
    return *controls->GetComponentInChildren<Joystick>(true);
}
}  // namespace

void HUD_PopupManager::Start() {
    Instance = this;
    // Nothing of the HUD shows until play begins; the game manager shows it on OK.
    onHideHUD();
    fader = SquaresFader::FindOrCreate(faderPrefab);
    fader->FadeOut(1);
}

void HUD_PopupManager::setObjectiveList(const std::vector<std::string>& list, int selected) {
    ObjectiveList->ClearOptions();
    ObjectiveList->AddOptions(list);
    ObjectiveList->SetValue(selected);
}

void HUD_PopupManager::FinishTyping() {
    if (LevelManager::instance) LevelManager::instance->FinishTyping();
}

void HUD_PopupManager::onHideHUD() {
    HUD->SetEnabled(false);
    VehicleCanvas->SetEnabled(false);
    PlayerControls->SetEnabled(false);
}

// Only the canvas of the player's state is shown; the other one is left as it is.
void HUD_PopupManager::onShowHUD() {
    HUD->SetEnabled(true);
    const PlayerState state = StateOf(*this);
    if (state == PlayerState::onFoot)
        PlayerControls->SetEnabled(true);
    else if (state == PlayerState::onRide)
        VehicleCanvas->SetEnabled(true);
}

// The pending hide of an earlier message is not cancelled: it hides this one too, early.
void HUD_PopupManager::ShowMessage(const std::string& message, float time) {
    SpecialMessage->text = message;
    SpecialMessage->gameObject().SetActive(true);
    Invoke("HideMessage", time);
}

void HUD_PopupManager::ShowMessage(const std::string& message) {
    SpecialMessage->text = message;
}

void HUD_PopupManager::HideMessage() {
    SpecialMessage->gameObject().SetActive(false);
}

// The joystick is recentred as well as locked, so the monster stops where it is.
void HUD_PopupManager::onhideControl() {
    PauseButton->gameObject().SetActive(false);
    PlayerControls->SetEnabled(false);
    Joystick& stick = JoystickOn(controlss);
    stick.SetLockInput(true);
    stick.Recenter();
    VehicleCanvas->SetEnabled(false);
    TouchInput::SetSimulateMouseWithTouches(true);
}

// While riding only the driving canvas comes back: the pause button and the joystick wait for
// the next call made on foot. Once the level has ended the controls stay hidden: a checkpoint
// finishing its action as the level is won must not put them under the success popup.
void HUD_PopupManager::onshowcontrol() {
    if (GameManager::Instance && GameManager::Instance->levelEnded()) return;
    switch (StateOf(*this)) {
        case PlayerState::onRide:
            VehicleCanvas->SetEnabled(true);
            break;
        case PlayerState::onFoot:
            PauseButton->gameObject().SetActive(true);
            PlayerControls->SetEnabled(true);
            TouchInput::SetSimulateMouseWithTouches(true);
            JoystickOn(controlss).SetLockInput(false);
            PlayerControls->gameObject().SetActive(true);
            break;
        default:
            break;
    }
}

BB_REGISTER(HUD_PopupManager, "HUD_PopupManager") {
    type.Field("controlss", &HUD_PopupManager::controlss);
    type.Field("HUD", &HUD_PopupManager::HUD);
    type.Field("VehicleCanvas", &HUD_PopupManager::VehicleCanvas);
    type.Field("PlayerControls", &HUD_PopupManager::PlayerControls);
    type.Field("Minimap", &HUD_PopupManager::Minimap);
    type.Field("ScoreText", &HUD_PopupManager::ScoreText);
    type.Field("TimeText", &HUD_PopupManager::TimeText);
    type.Field("SpecialMessage", &HUD_PopupManager::SpecialMessage);
    type.Field("PauseButton", &HUD_PopupManager::PauseButton);
    type.Field("SitInCar", &HUD_PopupManager::SitInCar);
    type.Field("GetOutOfCar", &HUD_PopupManager::GetOutOfCar);
    type.Field("ActionButton", &HUD_PopupManager::ActionButton);
    type.Field("PopCanvas", &HUD_PopupManager::PopCanvas);
    type.Field("PausePopup", &HUD_PopupManager::PausePopup);
    type.Field("LevelUpPopup", &HUD_PopupManager::LevelUpPopup);
    type.Field("LevelFailPopup", &HUD_PopupManager::LevelFailPopup);
    type.Field("RateUsPopup", &HUD_PopupManager::RateUsPopup);
    type.Field("StartOKButton", &HUD_PopupManager::StartOKButton);
    type.Field("LevelDescptionT", &HUD_PopupManager::LevelDescptionT);
    type.Field("LD", &HUD_PopupManager::LD);
    type.Field("faderPrefab", &HUD_PopupManager::faderPrefab);
    type.State("fader", &HUD_PopupManager::fader);
    type.Field("AM", &HUD_PopupManager::AM);
    type.Field("ObjectiveList", &HUD_PopupManager::ObjectiveList);
    type.Field("ml", &HUD_PopupManager::ml);
    type.Field("CutSceneSkip", &HUD_PopupManager::CutSceneSkip);
    type.Static("Instance", &HUD_PopupManager::Instance);
    type.Op("onHideHUD", &HUD_PopupManager::onHideHUD);
    type.Op("FinishTyping", &HUD_PopupManager::FinishTyping);
    type.Op("onShowHUD", &HUD_PopupManager::onShowHUD);
    type.Op("ShowMessage", static_cast<void (HUD_PopupManager::*)(const std::string&)>(
                               &HUD_PopupManager::ShowMessage));
    type.Op("HideMessage", &HUD_PopupManager::HideMessage);
    type.Op("onhideControl", &HUD_PopupManager::onhideControl);
    type.Op("onshowcontrol", &HUD_PopupManager::onshowcontrol);
}

}  // namespace brumbolt
