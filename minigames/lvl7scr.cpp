/*
 * Plays in rounds on a repeating call: chooserand lights a button and opens a round, Dance closes
 * it with a press, and Update shows the totals and reports the end. canpress ties them together:
 * while it is true, the lit button is still unanswered.
 */
#include "minigames/lvl7scr.h"

#include <string>

#include "level/audio_manager.h"
#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/ui/image.h"

using namespace bb;

namespace brumbolt {

namespace {
const Color kDimmed{1, 1, 1, 120.0f / 255};
const Color kLit{1, 1, 1, 1};
}  // namespace

void Lvl7scr::Start() {
    // Rounds open at 3, 7, 11 s and so on. With no presses the first call costs nothing and the
    // lives run out at 15 s.
    InvokeRepeating("chooserand", 3, 4);
    lives = 3;
    DimAll();
    playeranimator->CrossFadeInFixedTime("dan", 0.1f, kDanceLayer);
    playeranimator->Play("dan", kDanceLayer);
}

void Lvl7scr::DimAll() {
    // at() throws if the scene lists fewer than four buttons.
    for (int i = 0; i < 4; ++i) buttons.at(i)->image()->color = kDimmed;
}

void Lvl7scr::chooserand() {
    // A round still open here was never answered, so it is charged before the next one opens.
    if (canpress) {
        lives -= 1;
        AM->PlaySound(AM->wrong);
    }
    DimAll();
    // The last pick is not excluded, so the same button may light twice running.
    currentval = Random::Range(0, 4);
    buttons.at(currentval)->image()->color = kLit;
    canpress = true;
}

void Lvl7scr::Dance(int n) {
    if (canpress) {
        // Closing the round before judging it makes further presses count for nothing until
        // chooserand opens the next.
        canpress = false;
        if (currentval == n) {
            score += 1;
            AM->PlaySound(AM->correct);
        } else {
            lives -= 1;
            AM->PlaySound(AM->wrong);
        }
    }
    DimAll();
}

void Lvl7scr::Update() {
    livesnscore.at(0)->text = std::to_string(lives);
    livesnscore.at(1)->text = std::to_string(score);
    gamemanager->GetComponent<HUD_PopupManager>()->HUD->gameObject().SetActive(false);
    // The texts and the hidden HUD above are still kept up after the end; only the reporting
    // stops.
    if (runonce) return;
    if (lives <= 0) {
        gamemanager->GetComponent<GameManager>()->onFail();
        runonce = true;
    }
    // Both ends are looked at in the frame the first is reached, as the game has always done;
    // the game manager keeps a failed level from showing the success popup over it.
    if (score >= 10) {
        gamemanager->GetComponent<GameManager>()->onSuccess();
        runonce = true;
    }
}

BB_REGISTER(Lvl7scr, "Lvl7scr") {
    type.Field("gamemanager", &Lvl7scr::gamemanager);
    type.Field("AM", &Lvl7scr::AM);
    type.Field("buttons", &Lvl7scr::buttons);
    type.State("lives", &Lvl7scr::lives);
    type.State("score", &Lvl7scr::score);
    type.State("currentval", &Lvl7scr::currentval);
    type.State("canpress", &Lvl7scr::canpress);
    type.State("runonce", &Lvl7scr::runonce);
    type.Field("livesnscore", &Lvl7scr::livesnscore);
    type.Field("playeranimator", &Lvl7scr::playeranimator);
    type.Op("chooserand", &Lvl7scr::chooserand);
    type.Op("dance0", &Lvl7scr::dance0);
    type.Op("dance1", &Lvl7scr::dance1);
    type.Op("dance2", &Lvl7scr::dance2);
    type.Op("dance3", &Lvl7scr::dance3);
}

}  // namespace brumbolt
