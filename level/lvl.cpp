#include "level/lvl.h"

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

using namespace bb;

namespace brumbolt {

// Before any other component of the level starts, so they all see the chosen content.
void lvl::Awake() {
    const int count = static_cast<int>(lvls.size());
    if (UseMyKey) {
        if (key >= 1 && key <= count) lvls[key - 1]->SetActive(true);
        return;
    }
    // A stored level this scene does not hold would leave an empty level with no way out.
    const int k = PlayerPrefs::GetInt("key");
    if (k < 1 || k > count) {
        Debug::Log("Level " + std::to_string(k) + " has no content; back to the level selection");
        SceneManager::LoadScene("levelselecion");
        return;
    }
    Debug::Log(lvls[k - 1]->name());
    lvls[k - 1]->SetActive(true);
}

BB_REGISTER(lvl, "lvl") {
    type.Field("lvls", &lvl::lvls);
    type.Field("UseMyKey", &lvl::UseMyKey);
    type.Field("key", &lvl::key);
}

}  // namespace brumbolt
