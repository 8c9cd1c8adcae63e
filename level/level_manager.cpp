#include "level/level_manager.h"

#include <climits>
#include <cmath>

#include "frontend/levelmanager.h"
#include "level/audio_manager.h"
#include "level/cut_scene_manager.h"
#include "level/dialogue_manager.h"
#include "level/enter_exit_player.h"
#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "level/level_start_cutscene.h"
#include "level/objective_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/packages/navigation_hud.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"

using namespace bb;

namespace brumbolt {

Ref<LevelManager> LevelManager::instance;
Ref<LevelManager> LevelManager::Instance;

namespace {
// Toward zero, as the timer's display wants; an authored time too large for an int is held at
// the end of the range instead of overflowing.
int Whole(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// The end of the character that starts at `at`: descriptions may hold letters of more than one
// byte, and the typing must never show half of one.
size_t NextCharacterEnd(const std::string& s, size_t at) {
    size_t i = at + 1;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}
}  // namespace

// Scene start, step by step. Each step is guarded on its own: a reference missing for one of
// them stops that one, and the level still opens.
void LevelManager::Start() {
    auto step = [this](const char* what, void (LevelManager::*run)()) {
        Engine::Get().Guard(this, what, [&] { (this->*run)(); });
    };
    step("Start (instance)", &LevelManager::BecomeInstance);
    step("Start (Player)", &LevelManager::WakePlayer);
    step("Start (level)", &LevelManager::ReadLevel);
    step("Start (game manager)", &LevelManager::JoinGameManager);
    step("Start (objectives)", &LevelManager::CountObjectives);
    step("Start (objective list)", &LevelManager::CopyObjectiveList);
    // Seating the monster reports the vehicle's sit-in task at once. Loaded after it, the first
    // objective would miss that report and a level that starts riding could never get past its
    // sit-in objective; so a riding start loads its first objective before the placement.
    if (PlayerStartState == PlayerState::onRide) {
        step("Start (first objective)", &LevelManager::GetObjective);
        step("Start (player placement)", &LevelManager::SetPlayerStartState);
    } else {
        step("Start (player placement)", &LevelManager::SetPlayerStartState);
        step("Start (first objective)", &LevelManager::GetObjective);
    }
    step("Start (opening)", &LevelManager::OpenLevel);
    step("Start (timer)", &LevelManager::ResetTimer);
}

void LevelManager::BecomeInstance() {
    instance = this;
    Instance = this;
}

void LevelManager::WakePlayer() {
    if (!Player->activeSelf()) Player->SetActive(true);
}

void LevelManager::ReadLevel() {
    LevelName = SceneManager::activeSceneName();
    LevelNumber = levelmanager::GetLevel();
}

void LevelManager::JoinGameManager() {
    gameManager->levelManager = this;
}

void LevelManager::CountObjectives() {
    CurrentObjectiveCount = 0;
    ObjectiveCompleted = 0;
    ObjectiveCount = objectiveManager->getObjectivesCount();
}

void LevelManager::CopyObjectiveList() {
    for (int i = 0; i < ObjectiveCount; ++i)
        des.push_back(objectiveManager->getObjectiveDescription(i));
    hudPopupManager->setObjectiveList(des, 0);
}

// Loading an objective replaces whatever time was left on the timer.
void LevelManager::GetObjective() {
    ObjectiveName = objectiveManager->getObjectiveName(CurrentObjectiveCount);
    ObjectiveTimer = objectiveManager->getObjectiveTime(CurrentObjectiveCount);
    CurrentObjectiveCount += 1;
}

void LevelManager::SetPlayerStartState() {
    if (PlayerStartState == PlayerState::onRide) {
        // A riding start places the vehicle; the monster goes wherever the vehicle seats it.
        if (MovePlayerToTransform) {
            Playervehicle->transform().SetPosition(PlayerInitialPosition->position());
            Playervehicle->transform().SetRotation(PlayerInitialPosition->rotation());
        }
        // The monster's EnterExitPlayer seats it; the vehicle's get-in then sets the player's
        // state and points the minimap at its camera.
        Player->GetComponent<EnterExitPlayer>()->startSitIn(&Playervehicle->transform());
        return;
    }
    if (MovePlayerToTransform)
        Player->transform().SetPositionAndRotation(PlayerInitialPosition->position(),
                                                   PlayerInitialPosition->rotation());
    if (MoveVehicleToTransform)
        Playervehicle->transform().SetPositionAndRotation(VehicleInitialPosition->position(),
                                                          VehicleInitialPosition->rotation());
    PlayerCurrentState = PlayerStartState;
    NavigationHUD& nav = *hudPopupManager->Minimap->GetComponent<NavigationHUD>();
    nav.playerCamera = PlayerCamera->GetComponentInChildren<Camera>(true);
    nav.playerTransform = &PlayerCamera->transform();
}

void LevelManager::OpenLevel() {
    if (UseLevelStartCutscene)
        crtn = StartCoroutine(StartCutscene(LevelStartCutSceneTime));
    else
        StartCoroutine(StartLevel());
}

// Only the current objective's name counts: reports from checkpoints that are not yet relevant,
// and the vehicle's sit-in and get-out reports, fall through here. Once the last objective has
// been counted the level is won, and late reports (a shop that reports every frame) are dropped.
void LevelManager::TaskCompleted(const std::string& taskName) {
    if (ended()) return;
    if (taskName != ObjectiveName) return;
    ObjectiveCompleted += 1;
    if (ObjectiveCompleted == ObjectiveCount) {
        UseTimer = false;
        EventCamera->SetActive(true);
        gameManager->onSuccess();
        AudioManager->PlaySound(AudioManager->Win);
        return;
    }
    GetObjective();
    Dropdown& list = *hudPopupManager->ObjectiveList;
    list.SetValue(list.value() + 1);
    AudioManager->PlaySound(AudioManager->TaskSound);
}

// A level ends once: a rival crossing the finish after the player won it, or a last checkpoint
// reached after the level failed, must not show the other popup over the first.
void LevelManager::TaskFailed(int failedTask) {
    if (ended()) return;
    failed_ = true;
    CurrentObjectiveCount = failedTask;
    gameManager->onFail();
}

void LevelManager::Failed() {
    if (ended()) return;
    UseTimer = false;
    TaskFailed(ObjectiveCompleted);
    AudioManager->PlaySound(AudioManager->Lose);
}

bool LevelManager::ended() const {
    return won() || failed_ || succeeded_ || (gameManager && gameManager->levelEnded());
}

void LevelManager::MarkFailed() {
    if (!failed_) timerAtFail_ = UseTimer;
    UseTimer = false;
    failed_ = true;
}

bool LevelManager::ResumeAfterFail() {
    if (!failed_ || won() || succeeded_) return false;
    failed_ = false;
    UseTimer = timerAtFail_;
    return true;
}

// Asked again every frame the condition holds: the first call ends the level, the rest find it
// ended.
void LevelManager::MissionSucceeded() {
    if (ended()) return;
    succeeded_ = true;
    UseTimer = false;
    EventCamera->SetActive(true);
    gameManager->onSuccess();
    AudioManager->PlaySound(AudioManager->Win);
}

void LevelManager::SetPlayerState(PlayerState state) {
    PlayerCurrentState = state;
}

PlayerState LevelManager::getPlayerState() const {
    return PlayerCurrentState;
}

int LevelManager::getLevelNumber() const {
    return LevelNumber;
}

void LevelManager::ResumeCheckPoint() {}

void LevelManager::Update() {
    // Checkpoints read the monster's animation controller; a monster made late still gets found.
    if (!PlayerAnimator && Player) PlayerAnimator = Player->GetComponent<Animator>();
    if (!UseTimer) return;
    // A mission that won by calling the game manager itself leaves the timer to us: it stops
    // where the success found it, so it neither runs out behind the popup nor costs stars.
    if (ended()) {
        UseTimer = false;
        return;
    }
    ObjectiveTimer -= static_cast<float>(Time::deltaTime);
    const float t = ObjectiveTimer;
    minute = Whole(t / 60.0) % 60;
    Seconds = Whole(t) % 60;
    // The minutes always get a leading zero, however many digits they have.
    if (hudPopupManager && hudPopupManager->TimeText)
        hudPopupManager->TimeText->text = " 0" + std::to_string(minute) +
                                          (Seconds < 10 ? " : 0" : " : ") + std::to_string(Seconds);
    if (ObjectiveTimer <= 0) {
        UseTimer = false;
        if (gameManager) gameManager->SetFailReason("Time is up");
        TaskFailed(ObjectiveCompleted);  // a time-out is silent; only Failed plays Lose
    }
}

// The plain form, before the timer runs: no leading zeros at all.
void LevelManager::ResetTimer() {
    minute = Whole(ObjectiveTimer / 60.0) % 60;
    Seconds = Whole(ObjectiveTimer) % 60;
    hudPopupManager->TimeText->text = std::to_string(minute) + " : " + std::to_string(Seconds);
}

void LevelManager::cutscenefortutorial() {
    OpenLevel();
    ResetTimer();
}

// A second start of the cutscene (the tutorial's) keeps the one skip handler already there, so
// a tap ends the cutscene once.
Routine LevelManager::StartCutscene(float time) {
    if (LevelStartCutsceneCamera->GetComponent<LevelStartCutscene>()->IsSkipAble) {
        hudPopupManager->CutSceneSkip->gameObject().SetActive(true);
        if (!skipListener_)
            skipListener_ =
                hudPopupManager->CutSceneSkip->onClick.AddListener([this] { EndCutscene(); }, this);
    }
    Debug::Log("inCutscene");
    hudPopupManager->onHideHUD();
    hudPopupManager->StartOKButton->gameObject().SetActive(false);
    LevelStartCutsceneCamera->SetActive(true);
    co_await Wait(time);
    hudPopupManager->fader->FadeIn(1);
    co_await Wait(0.5);
    EndCutscene();
}

void LevelManager::EndCutscene() {
    AudioManager->PlaySound(AudioManager->Click);
    StopCoroutine(crtn);
    LevelStartCutsceneCamera->SetActive(false);
    hudPopupManager->fader->FadeIn(1);
    StartCoroutine(StartLevel());
    hudPopupManager->CutSceneSkip->gameObject().SetActive(false);
}

Routine LevelManager::StartLevel() {
    co_await Wait(1);
    hudPopupManager->fader->FadeOut(1);
    co_await Wait(0.01);
    typing_ = StartCoroutine(ShowText());
    hudPopupManager->LD->SetActive(true);
    hudPopupManager->LevelDescptionT->gameObject().SetActive(true);
    hudPopupManager->PopCanvas->SetEnabled(true);
    co_await Wait(LDTime);
    // Play begins on OK (the game manager's StartOK); the timer waits for it. The mission stays
    // up above OK, in full, until the player has read it and taps.
    hudPopupManager->StartOKButton->gameObject().SetActive(true);
    FinishTyping();
}

void LevelManager::FinishTyping() {
    StopCoroutine(typing_);
    currentText = LevelDescription;
    hudPopupManager->LevelDescptionT->text = currentText;
}

// The typing goes on even when the panel was closed before it finished.
Routine LevelManager::ShowText() {
    co_await Wait(1.5);
    const std::string text = LevelDescription;
    for (size_t end = 0; end < text.size();) {
        end = NextCharacterEnd(text, end);
        currentText = text.substr(0, end);
        hudPopupManager->LevelDescptionT->text = currentText;
        co_await Wait(0.05);
    }
}

BB_ENUM(PlayerState, "PlayerState", {{"onFoot", 0}, {"onRide", 1}});

BB_REGISTER(LevelManager, "LevelManager") {
    type.Static("instance", &LevelManager::instance);
    type.State("LevelName", &LevelManager::LevelName);
    type.State("LevelNumber", &LevelManager::LevelNumber);
    type.Field("LevelDescription", &LevelManager::LevelDescription);
    type.Op("FinishTyping", &LevelManager::FinishTyping);
    type.Field("LDTime", &LevelManager::LDTime);
    type.Field("gameManager", &LevelManager::gameManager);
    type.Field("objectiveManager", &LevelManager::objectiveManager);
    type.Field("hudPopupManager", &LevelManager::hudPopupManager);
    type.Field("cutsceneManager", &LevelManager::cutsceneManager);
    type.Field("dialogueManager", &LevelManager::dialogueManager);
    type.Field("AudioManager", &LevelManager::AudioManager);
    type.Field("Player", &LevelManager::Player);
    type.Field("Playervehicle", &LevelManager::Playervehicle);
    type.Field("PlayerStartState", &LevelManager::PlayerStartState);
    type.State("PlayerCurrentState", &LevelManager::PlayerCurrentState);
    type.Field("MovePlayerToTransform", &LevelManager::MovePlayerToTransform);
    type.Field("PlayerInitialPosition", &LevelManager::PlayerInitialPosition);
    type.Field("MoveVehicleToTransform", &LevelManager::MoveVehicleToTransform);
    type.Field("VehicleInitialPosition", &LevelManager::VehicleInitialPosition);
    type.State("PlayerAnimator", &LevelManager::PlayerAnimator);
    type.Field("PlayerCamera", &LevelManager::PlayerCamera);
    type.Field("VehiclesCamera", &LevelManager::VehiclesCamera);
    type.Field("EventCamera", &LevelManager::EventCamera);
    type.Field("LevelStartCutsceneCamera", &LevelManager::LevelStartCutsceneCamera);
    type.Field("MotionCapturingCamera", &LevelManager::MotionCapturingCamera);
    type.Field("LevelStartCutSceneTime", &LevelManager::LevelStartCutSceneTime);
    type.Field("UseLevelStartCutscene", &LevelManager::UseLevelStartCutscene);
    type.Field("UseTimer", &LevelManager::UseTimer);
    type.Field("isTimeTrial", &LevelManager::isTimeTrial);
    type.State("minute", &LevelManager::minute);
    type.State("Seconds", &LevelManager::Seconds);
    type.State("ObjectiveCount", &LevelManager::ObjectiveCount);
    type.State("CurrentObjectiveCount", &LevelManager::CurrentObjectiveCount);
    type.State("ObjectiveCompleted", &LevelManager::ObjectiveCompleted);
    type.State("ObjectiveTimer", &LevelManager::ObjectiveTimer);
    type.State("ObjectiveName", &LevelManager::ObjectiveName);
    type.State("des", &LevelManager::des);
    type.Static("Instance", &LevelManager::Instance);
    type.State("currentText", &LevelManager::currentText);
    type.Op("TaskCompleted", &LevelManager::TaskCompleted);
    type.Op("TaskFailed", &LevelManager::TaskFailed);
    type.Op("Failed", &LevelManager::Failed);
    type.Op("MissionSucceeded", &LevelManager::MissionSucceeded);
    type.Op("SetPlayerState", &LevelManager::SetPlayerState);
    type.Op("getPlayerState", &LevelManager::getPlayerState);
    type.Op("getLevelNumber", &LevelManager::getLevelNumber);
    type.Op("ResetTimer", &LevelManager::ResetTimer);
    type.Op("cutscenefortutorial", &LevelManager::cutscenefortutorial);
    type.Op("EndCutscene", &LevelManager::EndCutscene);
    type.Op("ResumeCheckPoint", &LevelManager::ResumeCheckPoint);
}

}  // namespace brumbolt
