#include "level/game_manager.h"

#include "frontend/coins.h"
#include "frontend/levelmanager.h"
#include "level/audio_manager.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "level/mission_stage.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/registry.h"
#include "platform/packages/store_page.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

using namespace bb;

namespace brumbolt {

Ref<GameManager> GameManager::Instance;

void GameManager::Start() {
    Time::timeScale = 1;
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Instance = this;
    AdService& ads = AdService::Instance();
    for (int p = 0; p < AdService::kPlacements; ++p) ads.LoadRewardedVideo(p);
}

void GameManager::Update() {
    Application::SetTargetFrameRate(300);
    // Developer keys of the main key row, until every level has its mission: 0 fails, 1 wins.
    if (Input::GetKeyUp("0"))
        onFail();
    else if (Input::GetKeyUp("1"))
        onSuccess();
}

void GameManager::OnDestroy() {
    for (auto id : skipHandlers_) AdService::Instance().RemoveRewardedVideoCompleted(id);
    skipHandlers_.clear();
}

void GameManager::Click() {
    AudioManager->PlaySound(AudioManager->Click);
}

// Exactly one show request: the game never waits for an advert nor looks at how it went.
void GameManager::RewardedFirst(int interstitial) {
    AdService& ads = AdService::Instance();
    for (int p : {2, 3, 4}) {
        if (ads.IsRewardedVideoAvailable(p)) {
            ads.ShowRewardedVideo(p);
            return;
        }
    }
    ads.ShowInterstitial(interstitial);
}

void GameManager::StartOK() {
    RewardedFirst(0);
    Time::timeScale = 1;
    hudPopupManager->StartOKButton->gameObject().SetActive(false);
    hudPopupManager->LD->SetActive(false);
    hudPopupManager->LevelDescptionT->gameObject().SetActive(false);
    hudPopupManager->PopCanvas->SetEnabled(false);
    if (levelManager->getPlayerState() == PlayerState::onRide)
        hudPopupManager->VehicleCanvas->gameObject().SetActive(true);
    hudPopupManager->onShowHUD();
    Click();
    if (!levelManager->isTimeTrial) {
        if (Transform* panel = hudPopupManager->TimeText->transform().parent())
            panel->gameObject().SetActive(false);
        return;
    }
    levelManager->UseTimer = true;
}

void GameManager::OnPause() {
    native->SetActive(true);
    RewardedFirst(1);
    Time::timeScale = 0;
    hudPopupManager->PopCanvas->SetEnabled(true);
    hudPopupManager->onHideHUD();
    hudPopupManager->PausePopup->SetActive(true);
    AudioManager->PlaySound(AudioManager->popUpSound);
    levelManager->UseTimer = false;
}

// Resuming starts the timer of a timed level even when OK was never tapped.
void GameManager::OnResume() {
    native->SetActive(false);
    Time::timeScale = 1;
    Click();
    hudPopupManager->PopCanvas->SetEnabled(false);
    hudPopupManager->onShowHUD();
    hudPopupManager->PausePopup->SetActive(false);
    if (levelManager->isTimeTrial) levelManager->UseTimer = true;
}

// A success however reached (the developer key too) stops the level timer, so no time-out opens
// the failure popup over the success one. A second call shows another advert and runs the
// sequence again; unlocking the next level twice is the same as once.
void GameManager::onSuccess() {
    // A mission that calls for success after the level has failed (a countdown that ran out
    // after the catch bar emptied, a button pressed behind the failure popup) must not bring
    // up the success popup over it.
    if (levelManager && levelManager->hasFailed()) return;
    // A mission told in several scenes: the success of a scene before the last moves it on.
    if (MissionStage::TakeSuccess()) return;
    // Some missions report their success every frame while it holds: one sequence, one advert.
    if (won_) return;
    ended_ = true;
    won_ = true;
    if (levelManager) levelManager->UseTimer = false;
    native->SetActive(true);
    RewardedFirst(3);
    StartCoroutine(SuccessSequence());
}

int GameManager::Stars() const {
    if (!levelManager->isTimeTrial) return 0;
    const float left = levelManager->ObjectiveTimer;
    return left < 5 ? 1 : left < 10 ? 2 : 3;
}

// The coins are paid in the write that unlocks the next level, for the stars as they stand at
// the win; the stars shown go by the time left when the popup comes up, which differs only when
// the caller left the timer running. Mission components may report success every frame; the
// level pays once per visit of the scene.
Routine GameManager::SuccessSequence() {
    LevelManager::instance->EventCamera->SetActive(true);
    hudPopupManager->onHideHUD();
    const int next = levelManager->getLevelNumber() + 1;
    if (!paid_) {
        paid_ = true;
        coinsPaid = Coins::RewardFor(levelManager->isTimeTrial, Stars());
        Coins::PayWin(next, coinsPaid);
    } else {
        levelmanager::UpdateLevel(next);
    }
    co_await Wait(2);
    hudPopupManager->LevelUpPopup->SetActive(true);
    hudPopupManager->PopCanvas->SetEnabled(true);
    if (coinsText) coinsText->text = Coins::Caption(coinsPaid);
    const int stars = Stars();
    if (stars > 0) levelmanager::SetStars(levelManager->getLevelNumber(), stars);
    if (stars >= 1) star1->SetActive(true);
    if (stars >= 2) star2->SetActive(true);
    if (stars >= 3) star3->SetActive(true);
}

// No sound of its own (Failed plays Lose) and no change to the stored progress.
void GameManager::onFail() {
    // A won level stays won: a catch, a fall or a button behind the success popup after the win
    // must not put the failure popup over it, nor take back what the win stored. A failure
    // reported again (every frame, or after a failure screen of the mission's own) changes
    // nothing either; only a resumed level can fail anew.
    if (ended_) return;
    resumable_ = false;
    ended_ = true;
    if (levelManager) levelManager->MarkFailed();
    native->SetActive(true);
    RewardedFirst(4);
    StartCoroutine(FailSequence());
}

void GameManager::onFailResumable() {
    const bool first = !ended_;
    onFail();
    resumable_ = first;
}

bool GameManager::ResumeAfterFail() {
    if (!resumable_ || !levelManager || !levelManager->ResumeAfterFail()) return false;
    resumable_ = false;
    ended_ = false;
    ++resumes_;
    failReason.clear();
    native->SetActive(false);
    return true;
}

void GameManager::SetFailReason(const std::string& why) {
    // The first reason stands: a rival crossing the line as the timer runs out lost it first.
    if (failReason.empty()) failReason = why;
}

Routine GameManager::FailSequence() {
    const int resumes = resumes_;
    hudPopupManager->onHideHUD();
    co_await Wait(2);
    // Taken back meanwhile: the player went on before the popup came up.
    if (resumes != resumes_) co_return;
    if (failReasonText) failReasonText->text = failReason.empty() ? "Try again!" : failReason;
    hudPopupManager->LevelFailPopup->SetActive(true);
    hudPopupManager->PopCanvas->SetEnabled(true);
}

// Every tap registers once more, as a player may tap again after closing a video early. When a
// video is watched to the end the first registration to hear of it withdraws them all, so the
// skip happens once and no later video of this scene skips again.
void GameManager::onVideoSkip() {
    AdService& ads = AdService::Instance();
    skipHandlers_.push_back(ads.AddRewardedVideoCompleted(*this, [this] { SkipWatched(); }));
    Click();
    for (int p = 0; p < AdService::kPlacements; ++p) {
        if (ads.IsRewardedVideoAvailable(p)) {
            ads.ShowRewardedVideo(p);
            return;
        }
    }
    ads.ShowInterstitial(1);
}

void GameManager::SkipWatched() {
    // The service runs every registration it had when the video ended; only the first counts.
    if (skipHandlers_.empty()) return;
    for (auto each : skipHandlers_) AdService::Instance().RemoveRewardedVideoCompleted(each);
    skipHandlers_.clear();
    // The video was watched for the next level: it opens for good and is the one chosen.
    const int next = levelManager->getLevelNumber() + 1;
    levelmanager::UpdateLevel(next);
    ggggg();
}

// The next level is chosen when it is open, and the player lands on the level selection (one
// scene change, so next frame). After the last level nothing is chosen and the progress is kept.
void GameManager::ggggg() {
    const int next = levelManager->getLevelNumber() + 1;
    const int last = levelmanager::LastLevel();
    if ((last == 0 || next <= last) && PlayerPrefs::GetInt("openlevel") >= next)
        PlayerPrefs::SetInt("key", next);
    SceneManager::LoadScene("levelselecion");
}

void GameManager::onReload() {
    Click();
    SceneManager::LoadScene(levelManager->LevelName);
}

void GameManager::onHome() {
    Click();
    SceneManager::LoadScene("Menu");
}

void GameManager::onHomeSuccess() {
    Click();
    SceneManager::LoadScene("Menu");
}

void GameManager::onNextLevel() {
    Click();
    ggggg();
}

void GameManager::onRateUs() {
    Click();
    StorePage::Open();
}

void GameManager::OnRateUsLater() {
    Click();
}

void GameManager::onHideObjective() {
    hudPopupManager->PopCanvas->SetEnabled(false);
    hudPopupManager->ObjectiveList->Hide();
}

BB_REGISTER(GameManager, "GameManager") {
    type.Field("hudPopupManager", &GameManager::hudPopupManager);
    type.Field("AudioManager", &GameManager::AudioManager);
    type.State("levelManager", &GameManager::levelManager);
    type.Static("Instance", &GameManager::Instance);
    type.Field("star1", &GameManager::star1);
    type.Field("star2", &GameManager::star2);
    type.Field("star3", &GameManager::star3);
    type.Field("native", &GameManager::native);
    type.Field("coinsText", &GameManager::coinsText);
    type.State("coinsPaid", &GameManager::coinsPaid);
    type.Field("failReasonText", &GameManager::failReasonText);
    type.State("failReason", &GameManager::failReason);
    type.Op("SetFailReason", &GameManager::SetFailReason);
    type.Op("onSuccess", &GameManager::onSuccess);
    type.Op("onFail", &GameManager::onFail);
    type.Op("ggggg", &GameManager::ggggg);
    type.Op("StartOK", &GameManager::StartOK);
    type.Op("OnPause", &GameManager::OnPause);
    type.Op("OnResume", &GameManager::OnResume);
    type.Op("onReload", &GameManager::onReload);
    type.Op("onHome", &GameManager::onHome);
    type.Op("onHomeSuccess", &GameManager::onHomeSuccess);
    type.Op("onNextLevel", &GameManager::onNextLevel);
    type.Op("onVideoSkip", &GameManager::onVideoSkip);
    type.Op("onRateUs", &GameManager::onRateUs);
    type.Op("OnRateUsLater", &GameManager::OnRateUsLater);
    type.Op("onHideObjective", &GameManager::onHideObjective);
}

}  // namespace brumbolt
