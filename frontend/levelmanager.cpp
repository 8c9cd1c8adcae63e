#include "frontend/levelmanager.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"

using namespace bb;

namespace brumbolt {

int levelmanager::GetLevel() {
    return PlayerPrefs::GetInt("key");
}

int levelmanager::LastLevel() {
    auto* sm = SceneManager::Current();
    if (!sm) return 0;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(sm->assetsDir()) / "templates" / "levels";
    int n = 0;
    std::error_code ec;
    while (fs::exists(dir / ("level" + std::to_string(n + 1) + ".json"), ec)) ++n;
    return n;
}

int levelmanager::Playable(int n) {
    const int last = LastLevel();
    if (last > 0 && n > last) return last;
    return std::max(n, 1);
}

// Both choosers read "openlevel" afresh: a level unlocked a moment ago in the same scene counts.
void levelmanager::setLevel(int selectedLevel) {
    if (const int last = LastLevel(); last > 0 && selectedLevel > last) return;
    if (PlayerPrefs::GetInt("openlevel") >= selectedLevel) {
        PlayerPrefs::SetInt("key", selectedLevel);
        SceneManager::LoadScene("characterselection");
    }
}

// Past the last level there is nothing to open: winning it leaves the progress as it is.
void levelmanager::UpdateLevel(int levelNo) {
    if (const int last = LastLevel(); last > 0 && levelNo > last) return;
    if (PlayerPrefs::GetInt("openlevel") < levelNo) {
        PlayerPrefs::SetInt("openlevel", levelNo);
        Debug::Log(std::to_string(levelNo));
    }
}

void levelmanager::setupLevel(int selectedLevel) {
    if (const int last = LastLevel(); last > 0 && selectedLevel > last) return;
    if (PlayerPrefs::GetInt("openlevel") >= selectedLevel) {
        PlayerPrefs::SetInt("key", selectedLevel);
        SceneManager::LoadScene("Loading");
    }
}

void levelmanager::Start() {
    Time::timeScale = 1;
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    if (!PlayerPrefs::HasKey("openlevel")) {
        PlayerPrefs::SetInt("openlevel", 1);
        PlayerPrefs::SetInt("key", 1);
        Debug::Log("doesnt have key");
    }
    level = PlayerPrefs::GetInt("key");
    Debug::Log(std::to_string(level));

    Transform& buttons = container->transform();
    const int count = buttons.childCount();
    // The button after the one chosen last invites the player on.
    if (level >= 0 && level < count)
        if (auto highlight = buttons.GetChild(level).GetComponent<Animator>())
            highlight->SetEnabled(true);

    const int open = PlayerPrefs::GetInt("openlevel");
    for (int i = 0; i < count; ++i) {
        GameObject& button = buttons.GetChild(i).gameObject();
        auto image = button.GetComponent<Image>();
        if (i < open) {
            if (image && i < static_cast<int>(levelIcons.size())) image->sprite = levelIcons[i];
        } else {
            // Still clickable: setupLevel turns the click down.
            if (image) image->sprite = lockImage;
            if (button.transform().childCount() > 0)
                button.transform().GetChild(0).gameObject().SetActive(false);
        }
    }
}

void levelmanager::Update() {
    if (Input::GetKey("Escape")) SceneManager::LoadScene("Menu");
}

BB_REGISTER(levelmanager, "levelmanager") {
    type.State("level", &levelmanager::level);
    type.Field("levelIcons", &levelmanager::levelIcons);
    type.Field("container", &levelmanager::container);
    type.Field("lockImage", &levelmanager::lockImage);
    type.Op("setupLevel", &levelmanager::setupLevel);
    // Class-wide: they need no level selection on screen, yet scene buttons call them by name.
    type.StaticOp("GetLevel", &levelmanager::GetLevel);
    type.StaticOp("setLevel", &levelmanager::setLevel);
    type.StaticOp("UpdateLevel", &levelmanager::UpdateLevel);
}

}  // namespace brumbolt
