/*
 * Carries out the main menu's buttons, which are registered by name at the bottom. Leaving takes
 * two steps: exit raises the popup, then exityes quits or exitno starts a coroutine that takes the
 * popup down.
 */
#include "frontend/menu.h"

#include "platform/core/application.h"
#include "platform/core/registry.h"
#include "platform/packages/ad_service.h"
#include "platform/packages/store_page.h"
#include "platform/scene/scene_manager.h"

using namespace bb;

namespace brumbolt {

// A level may have left the game paused; the popup's one-second close counts on running time.
void menu::Start() {
    Time::timeScale = 1;
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
}

void menu::play() {
    AdService::Instance().ShowInterstitial(3);
    SceneManager::LoadScene("levelselecion");
}

void menu::rateus() {
    StorePage::Open();
}

void menu::exit() {
    AdService::Instance().ShowInterstitial(0);
    exitpopup->SetActive(true);
}

void menu::exityes() {
    Application::Quit();
}

void menu::exitno() {
    StartCoroutine(closeexit());
}

Routine menu::closeexit() {
    // Nothing cancels a wait already running, so two presses give two closes. At 60 frames a
    // second the popup goes on the 60th frame after the press.
    co_await Wait(1);
    exitpopup->SetActive(false);
}

BB_REGISTER(menu, "menu") {
    type.Field("exitpopup", &menu::exitpopup);
    type.Op("play", &menu::play);
    type.Op("rateus", &menu::rateus);
    type.Op("exit", &menu::exit);
    type.Op("exityes", &menu::exityes);
    type.Op("exitno", &menu::exitno);
}

}  // namespace brumbolt
