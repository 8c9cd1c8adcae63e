#include "story/teachercaught11.h"

#include <string>

#include "checkpoints/nm_move_to_des.h"
#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/store/settings_store.h"
#include "platform/ui/canvas.h"

using namespace bb;

namespace brumbolt {

Ref<teachercaught11> teachercaught11::instacce;

int32_t teachercaught11::CatchDistance(int mode) {
    switch (mode) {
        case 3:
            return 4;
        case 4:
            return 5;
        default:
            return 2;  // easy, and a player who never chose a mode
    }
}

void teachercaught11::Start() {
    // Play waits for the level's OK, which sets the time scale back to 1. While the level is
    // still showing its description the OK button is not up yet, and the description counts game
    // time: stopping the clock then would keep OK from ever coming, so the clock stays running.
    const Ref<HUD_PopupManager>& hud = HUD_PopupManager::Instance;
    if (hud && hud->StartOKButton && hud->StartOKButton->gameObject().activeInHierarchy())
        Time::timeScale = 0;
    // The slot holds one teacher: with several in a level, the last one to start is the one found
    // here.
    instacce = *this;
    Debug::Log(std::to_string(x));
    a = false;
    agent = GetComponent<NavMeshAgent>();
    anim = GetComponent<Animator>();
}

void teachercaught11::Update() {
    x = CatchDistance(PlayerPrefs::GetInt("clowns"));
    Transform& me = transform();
    const Vector3 P = mplayer->transform().position();
    const float d = glm::length(P - me.position());
    if (d < x) {
        story::TurnTowards(me, P);
        failcam->SetActive(true);
        // Its failure screen offers to go on.
        GameManager::Instance->onFailResumable();
        mplayer->transform().SetPosition(playerrespwanposition->position());
        fAILSOUND->SetActive(false);
        return;
    }
    if (d < 7 && d > 2) {
        Debug::Log("follow");
        story::StepTowards(me, P);
        story::TurnTowards(me, P);
        checkpoints::FeedWalk(*anim, *agent);
        return;
    }
    story::PatrolStep(*this, route(), *agent, *anim);
}

void teachercaught11::onfailresume() {
    failcam->SetActive(false);
    fAILSOUND->SetActive(false);
    HUD_PopupManager& hud = *HUD_PopupManager::Instance;
    hud.LevelFailPopup->SetActive(false);
    hud.PopCanvas->SetEnabled(false);
    hud.onShowHUD();
    mplayer->transform().SetPosition(playerrespwanposition->position());
    failpopup->SetActive(false);
    // The catch is taken back, so the level can still be won. A level that was over before
    // the catch (won, or lost to the clock) keeps the screen it ended on; a second tap on a
    // level already resumed changes nothing.
    GameManager& game = *GameManager::Instance;
    if (game.ResumeAfterFail() || !game.levelEnded()) return;
    if (LevelManager::instance && LevelManager::instance->hasFailed())
        hud.LevelFailPopup->SetActive(true);
    hud.PopCanvas->SetEnabled(true);
    hud.onHideHUD();
}

// Scene JSON sets fields by these strings, so renaming one breaks the scenes that give it.
BB_REGISTER(teachercaught11, "teachercaught11") {
    type.Field("teacher", &teachercaught11::teacher);
    type.Field("mplayer", &teachercaught11::mplayer);
    type.Field("fAILSOUND", &teachercaught11::fAILSOUND);
    type.Field("failcam", &teachercaught11::failcam);
    type.Static("instacce", &teachercaught11::instacce);
    type.Field("points", &teachercaught11::points);
    type.Field("destPoint", &teachercaught11::destPoint);
    type.State("agent", &teachercaught11::agent);
    type.Field("MoveToStart", &teachercaught11::MoveToStart);
    type.Field("isRandom", &teachercaught11::isRandom);
    type.State("anim", &teachercaught11::anim);
    type.State("go", &teachercaught11::go);
    type.State("x", &teachercaught11::x);
    type.State("a", &teachercaught11::a);
    type.State("level", &teachercaught11::level);
    type.Field("playerrespwanposition", &teachercaught11::playerrespwanposition);
    type.Field("failpopup", &teachercaught11::failpopup);
    type.Op("onfailresume", &teachercaught11::onfailresume);
}

}  // namespace brumbolt
