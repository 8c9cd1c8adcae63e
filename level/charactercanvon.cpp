/*
 * Swaps the screen between play and the panel by switching objects on and off and setting the time
 * scale. Both methods write fixed values and save nothing, so whatever was hidden or slowed
 * beforehand is not remembered. They reach the controls through HUD_PopupManager::Instance, which
 * must exist by then.
 */
#include "level/charactercanvon.h"

#include "level/hud_popup_manager.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

using namespace bb;

namespace brumbolt {

void charactercanvon::shopbtn() {
    coinimage->SetActive(false);
    myshopbtn->SetActive(false);
    timee->SetActive(false);
    taskk->SetActive(false);
    pausebtn->SetActive(false);
    HUD_PopupManager::Instance->onhideControl();
    panel->SetActive(true);
    popoupcanv->SetActive(false);
    // The time scale is global, so scaled time stops for the whole game until slectbtnfn sets it
    // to 1.
    Time::timeScale = 0;
}

// The game runs on at full speed whatever had paused it before the panel opened.
void charactercanvon::slectbtnfn() {
    coinimage->SetActive(true);
    myshopbtn->SetActive(true);
    taskk->SetActive(true);
    pausebtn->SetActive(true);
    HUD_PopupManager::Instance->onshowcontrol();
    panel->SetActive(false);
    popoupcanv->SetActive(true);
    Time::timeScale = 1;
}

BB_REGISTER(charactercanvon, "charactercanvon") {
    type.Field("panel", &charactercanvon::panel);
    type.Field("popoupcanv", &charactercanvon::popoupcanv);
    type.Field("timee", &charactercanvon::timee);
    type.Field("pausebtn", &charactercanvon::pausebtn);
    type.Field("taskk", &charactercanvon::taskk);
    type.Field("myshopbtn", &charactercanvon::myshopbtn);
    type.Field("coinimage", &charactercanvon::coinimage);
    type.Field("s1", &charactercanvon::s1, [](const charactercanvon&) { return false; });
    type.Op("shopbtn", &charactercanvon::shopbtn);
    type.Op("slectbtnfn", &charactercanvon::slectbtnfn);
}

}  // namespace brumbolt
