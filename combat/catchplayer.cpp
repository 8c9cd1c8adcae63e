#include "combat/catchplayer.h"

#include <cstdio>

#include "level/audio_manager.h"
#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void catchplayer::Start() {
    HUD_PopupManager::Instance->PauseButton->gameObject().SetActive(false);
    progresBarr->SetActive(true);
    timeeText->SetActive(true);
    timerIsRunning = true;
    Mask->SetFillAmount(1);
}

void catchplayer::Update() {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f", timeRemaining);
    timeText->text = shown;
    // The level fails once: the popup, its advert and its sound are not asked for again in
    // every frame the bar stays empty.
    if (Mask->fillAmount() <= 0 && !failed_) {
        failed_ = true;
        GameManager::Instance->SetFailReason("You were caught");
        GameManager::Instance->onFail();
    }
    if (!timerIsRunning) return;
    if (timeRemaining > 0) {
        timeRemaining -= static_cast<float>(Time::deltaTime);
        return;
    }
    TimeUp();
}

void catchplayer::TimeUp() {
    Debug::Log("Time has run out!");
    timerIsRunning = false;
    timeRemaining = 0;
    // Caught before the minute was up: the level is lost, and its end must not look like a win.
    if (failed_ || (LevelManager::instance && LevelManager::instance->hasFailed())) return;
    moral->SetActive(true);
    if (!ObjectiveName.empty()) {
        // One phase of a longer level: a full bar for what follows, and the level's end (its
        // camera, its sound) is left to the objective that wins it.
        Mask->SetFillAmount(1);
        LevelManager::instance->TaskCompleted(ObjectiveName);
        return;
    }
    GameManager::Instance->onSuccess();
    Mask->SetFillAmount(1);
    LevelManager::instance->EventCamera->SetActive(true);
    if (!d) {
        AM->PlaySound(AudioManager::instance->Win);
        d = true;
    }
}

void catchplayer::Caught() {
    Mask->SetFillAmount(Mask->fillAmount() - (static_cast<float>(Time::deltaTime) / 100 + 0.2f));
}

void catchplayer::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) Caught();
}

void catchplayer::OnCollisionEnter(Collision& collision) {
    if (GameObject* hit = collision.gameObject(); hit && hit->CompareTag("Player")) Caught();
}

BB_REGISTER(catchplayer, "catchplayer") {
    type.State("timerIsRunning", &catchplayer::timerIsRunning);
    type.Field("timeRemaining", &catchplayer::timeRemaining);
    type.Field("timeText", &catchplayer::timeText);
    type.Field("Mask", &catchplayer::Mask);
    type.Field("AM", &catchplayer::AM);
    type.Field("progresBarr", &catchplayer::progresBarr);
    type.Field("moral", &catchplayer::moral);
    type.Field("timeeText", &catchplayer::timeeText);
    type.State("d", &catchplayer::d);
    type.Field("ObjectiveName", &catchplayer::ObjectiveName);
}

}  // namespace brumbolt
