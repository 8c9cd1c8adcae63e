/*
 * Runs a mini-game on the fill of one image: Update drains it and btn raises it. The result goes
 * out through ReportFail or ReportSuccess, which pick the station or the game manager found on GM.
 * ended_ lets a single result out, while d and e each hold one sound to a single play.
 */
#include "minigames/joging.h"

#include "level/audio_manager.h"
#include "level/hud_popup_manager.h"
#include "minigames/mini_game_stage.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void joging::Start() {
    HUD_PopupManager::Instance->onhideControl();
    Mask->SetFillAmount(0.3f);
}

// The level is told once: asking for the popup (and its advert) in every frame the bar stays
// empty or full would stack them, and a won bar left to drain must not lose afterwards.
void joging::Update() {
    // The drain has a part per second and a part per frame: at 60 frames a second it is 0.01 +
    // 0.003 = 0.013 a second, so the opening 0.3 lasts about 23 s without a tap.
    Mask->SetFillAmount(Mask->fillAmount() -
                        (static_cast<float>(Time::deltaTime) / 100 + 0.00005f));
    if (Mask->fillAmount() == 0) {
        myPlayer->GetComponent<Animator>()->SetTrigger("Idle");
        if (!ended_) {
            ended_ = true;
            ReportFail(*GM);
            Debug::Log("level fail");
        }
        if (!d) {
            AM->PlaySound(AudioManager::instance->Lose);
            d = true;
        }
    }
    // Compared as double, so a fill holding the float nearest to 0.95, about 0.94999999, is still
    // just short.
    if (static_cast<double>(Mask->fillAmount()) >= 0.95) {
        myPlayer->GetComponent<Animator>()->SetTrigger("Idle");
        if (!ended_) {
            ended_ = true;
            ReportSuccess(*GM);
        }
        if (!e) {
            AM->PlaySound(AudioManager::instance->Win);
            e = true;
        }
        Debug::Log("level clear");
    }
}

void joging::Fire(const char* trigger) {
    for (Ref<GameObject>* who : {&myPlayer, &y1, &y2, &y3})
        (*who)->GetComponent<Animator>()->SetTrigger(trigger);
}

void joging::btn() {
    // A tap is worth 0.01 plus the time part of one frame's drain.
    Mask->SetFillAmount(Mask->fillAmount() + (static_cast<float>(Time::deltaTime) / 100 + 0.01f));
    if (a) {
        Fire("yoga");
        a = false;
    } else {
        Fire("yoga1");
        a = true;
    }
}

BB_REGISTER(joging, "joging") {
    type.Field("AM", &joging::AM);
    type.Field("myPlayer", &joging::myPlayer);
    type.Field("y1", &joging::y1);
    type.Field("y2", &joging::y2);
    type.Field("y3", &joging::y3);
    type.Field("GM", &joging::GM);
    type.Field("Mask", &joging::Mask);
    type.State("a", &joging::a);
    type.State("d", &joging::d);
    type.State("e", &joging::e);
    type.Op("btn", &joging::btn);
}

}  // namespace brumbolt
