/*
 * Moves an energy bar and a hold timer, both stepped in Update. The exercise methods go through
 * Exercise, which raises the bar, while Update lowers it every frame. gym5 starts the countdown;
 * it ends in TimeUp with a win or in gym5fail with a loss, and ended_ lets the first of the two
 * decide, so the level reports one result. The references set by the scene are used without a null
 * check.
 */
#include "minigames/gyn.h"

#include <cstdio>

#include "level/audio_manager.h"
#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void gyn::Start() {
    HUD_PopupManager::Instance->onhideControl();
    Mask->SetFillAmount(0.3f);
}

void gyn::Exercise(const char* trigger) {
    Mask->SetFillAmount(Mask->fillAmount() + (static_cast<float>(Time::deltaTime) / 100 + 0.01f));
    myplayer->GetComponent<Animator>()->SetTrigger(trigger);
}

void gyn::gym1() {
    Exercise("gym1");
}
void gyn::gym2() {
    Exercise("gym2");
}
void gyn::gym4() {
    Exercise("gym4");
}

void gyn::gym3() {
    if (c) {
        StartCoroutine(Fade());
        c = false;
    }
    weighlong->SetActive(true);
    Exercise("gym3");
}

Routine gyn::Fade() {
    ScreenFader& fader = *LM->gameManager->hudPopupManager->fader;
    fader.FadeIn(1);
    co_await Wait(1);
    // The fader is reached through LM again after the wait, so LM and what it leads to must still
    // be there 1 s later.
    LM->gameManager->hudPopupManager->fader->FadeOut(1);
}

void gyn::gym5() {
    a = true;
    myplayer->GetComponent<Animator>()->SetTrigger("gym5");
    timerIsRunning = true;
}

void gyn::gym5fail() {
    // After the hold was won the level is over; a late release must not turn it into a loss.
    if (timeRemaining <= 0 || ended_) return;
    ended_ = true;
    AM->PlaySound(AudioManager::instance->Lose);
    timerIsRunning = false;
    GM->onFail();
    timeText->gameObject().SetActive(false);
    btn->SetActive(false);
}

void gyn::Update() {
    if (a) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f", timeRemaining);
        timeText->text = shown;
    }
    // At 60 frames a second this takes 0.01 a second by time and 0.00005 x 60 = 0.003 by frame,
    // 0.013 in all, so the drain is slower at lower frame rates. With about 0.0102 gained a press,
    // the bar rises only above some 1.3 presses a second.
    Mask->SetFillAmount(Mask->fillAmount() -
                        (static_cast<float>(Time::deltaTime) / 100 + 0.00005f));
    if (Mask->fillAmount() >= 0.95f) {
        myplayer->GetComponent<Animator>()->SetTrigger("Idle");
        btn1->SetActive(false);
    }
    if (!timerIsRunning) return;
    // The frame that brings timeRemaining to 0 or below still returns, and TimeUp runs on the
    // next. A release in between is no loss, since gym5fail checks timeRemaining first.
    if (timeRemaining > 0) {
        timeRemaining -= static_cast<float>(Time::deltaTime);
        return;
    }
    TimeUp();
}

void gyn::TimeUp() {
    myplayer->GetComponent<Animator>()->SetTrigger("Idle");
    Debug::Log("Time has run out!");
    timerIsRunning = false;
    timeRemaining = 0;
    // A gym5 call after the end starts the timer again and leads back here; ended_ then keeps a
    // second result from being reported.
    if (ended_) return;
    ended_ = true;
    GM->onSuccess();
    LM->EventCamera->SetActive(true);
    if (!d) {
        AM->PlaySound(AudioManager::instance->Win);
        d = true;
    }
}

// Scene data refers to these strings, such as the type gyn, the field Mask and the method
// gym5fail, so renaming one here breaks the scenes that use it.
BB_REGISTER(gyn, "gyn") {
    type.Field("LM", &gyn::LM);
    type.Field("timeRemaining", &gyn::timeRemaining);
    type.Field("timeText", &gyn::timeText);
    type.Field("startTime", &gyn::startTime);
    type.Field("GM", &gyn::GM);
    type.Field("Mask", &gyn::Mask);
    type.Field("myplayer", &gyn::myplayer);
    type.Field("btn", &gyn::btn);
    type.Field("btn1", &gyn::btn1);
    type.Field("AM", &gyn::AM);
    type.Field("weighlong", &gyn::weighlong);
    type.State("c", &gyn::c);
    type.State("a", &gyn::a);
    type.State("timerIsRunning", &gyn::timerIsRunning);
    type.State("d", &gyn::d);
    type.Op("gym1", &gyn::gym1);
    type.Op("gym2", &gyn::gym2);
    type.Op("gym3", &gyn::gym3);
    type.Op("gym4", &gyn::gym4);
    type.Op("gym5", &gyn::gym5);
    type.Op("gym5fail", &gyn::gym5fail);
}

}  // namespace brumbolt
