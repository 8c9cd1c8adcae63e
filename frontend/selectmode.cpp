#include "frontend/selectmode.h"

#include "frontend/levelmanager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

using namespace bb;

namespace brumbolt {

void selectmode::Start() {
    speed = PlayerPrefs::GetInt("clowns");
}

namespace {
// The loading screen plays the stored level: one left past the last level (by older progress)
// would open an empty level scene, so the nearest level with content is played instead.
void Go() {
    const int key = PlayerPrefs::GetInt("key");
    const int level = levelmanager::Playable(key);
    if (level != key) PlayerPrefs::SetInt("key", level);
    SceneManager::LoadScene("Loading");
}
}  // namespace

void selectmode::easy() {
    Debug::Log("clicked");
    speed = 2;
    PlayerPrefs::SetInt("clowns", 2);
    Go();
}

void selectmode::medium() {
    speed = 3;
    PlayerPrefs::SetInt("clowns", 3);
    Go();
}

void selectmode::difficult() {
    speed = 4;
    PlayerPrefs::SetInt("clowns", 4);
    Go();
}

BB_REGISTER(selectmode, "selectmode") {
    type.State("speed", &selectmode::speed);
    type.Op("easy", &selectmode::easy);
    type.Op("medium", &selectmode::medium);
    type.Op("difficult", &selectmode::difficult);
}

}  // namespace brumbolt
