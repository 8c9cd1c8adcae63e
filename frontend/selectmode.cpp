#include "frontend/selectmode.h"

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

using namespace bb;

namespace brumbolt {

void selectmode::Start() {
    speed = PlayerPrefs::GetInt("clowns");
}

void selectmode::easy() {
    Debug::Log("clicked");
    speed = 2;
    PlayerPrefs::SetInt("clowns", 2);
    SceneManager::LoadScene("Loading");
}

void selectmode::medium() {
    speed = 3;
    PlayerPrefs::SetInt("clowns", 3);
    SceneManager::LoadScene("Loading");
}

void selectmode::difficult() {
    speed = 4;
    PlayerPrefs::SetInt("clowns", 4);
    SceneManager::LoadScene("Loading");
}

BB_REGISTER(selectmode, "selectmode") {
    type.State("speed", &selectmode::speed);
    type.Op("easy", &selectmode::easy);
    type.Op("medium", &selectmode::medium);
    type.Op("difficult", &selectmode::difficult);
}

}  // namespace brumbolt
