/*
 * Keeps level progress in PlayerPrefs and draws the selection screen from it. Start writes the
 * first-run defaults, then paints the children of the container from "openlevel" and the stored
 * stars. A tap reaches setupLevel, which either stores the choice and loads the next scene or
 * starts Shake on the refused tile. The upper bound on level numbers comes from LastLevel, which
 * looks at the disk on every call; a result of 0 switches that bound off.
 */
#include "frontend/levelmanager.h"

#include <algorithm>
#include <cmath>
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
#include "platform/ui/rect_transform.h"

using namespace bb;

namespace brumbolt {

int levelmanager::GetLevel() {
    return PlayerPrefs::GetInt("key");
}

// Counts level1.json, level2.json and so on until the first name that is absent, so files for 1, 2
// and 4 give 2: the numbering must have no gaps. The error code keeps a file system error from
// throwing; it ends the count instead.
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

// With 15 levels, 16 becomes 15 and 0 becomes 1. When no bound is known, just the lower limit
// applies.
int levelmanager::Playable(int n) {
    const int last = LastLevel();
    if (last > 0 && n > last) return last;
    return std::max(n, 1);
}

// Both choosers read "openlevel" afresh: a level unlocked a moment ago in the same scene counts.
void levelmanager::setLevel(int selectedLevel) {
    if (const int last = LastLevel(); last > 0 && selectedLevel > last) return;
    // An unwritten "openlevel" reads 0, so level 1 is refused until Start has stored the default.
    if (PlayerPrefs::GetInt("openlevel") >= selectedLevel) {
        PlayerPrefs::SetInt("key", selectedLevel);
        SceneManager::LoadScene("characterselection");
    }
}

// Past the last level there is nothing to open: winning it leaves the progress as it is.
void levelmanager::UpdateLevel(int levelNo) {
    if (const int last = LastLevel(); last > 0 && levelNo > last) return;
    // Strictly lower: with 5 stored, 5 writes and logs nothing, while 6 does both.
    if (PlayerPrefs::GetInt("openlevel") < levelNo) {
        PlayerPrefs::SetInt("openlevel", levelNo);
        Debug::Log(std::to_string(levelNo));
    }
}

// A number past the last level returns at once, without the shake that a locked level gets.
void levelmanager::setupLevel(int selectedLevel) {
    if (const int last = LastLevel(); last > 0 && selectedLevel > last) return;
    if (PlayerPrefs::GetInt("openlevel") >= selectedLevel) {
        PlayerPrefs::SetInt("key", selectedLevel);
        SceneManager::LoadScene("Loading");
        return;
    }
    Transform& buttons = container->transform();
    // Levels count from 1 and children from 0; the range check keeps a number without a tile away
    // from GetChild.
    if (selectedLevel >= 1 && selectedLevel <= buttons.childCount())
        StartCoroutine(Shake(Ref<GameObject>(&buttons.GetChild(selectedLevel - 1).gameObject())));
}

int levelmanager::Stars(int levelNo) {
    return std::clamp(PlayerPrefs::GetInt("stars" + std::to_string(levelNo)), 0, 3);
}

void levelmanager::SetStars(int levelNo, int stars) {
    stars = std::clamp(stars, 0, 3);
    // Compared after clamping, so 7 counts as 3. A first result of 0 is not written, as an absent
    // entry already reads 0.
    if (stars > Stars(levelNo)) PlayerPrefs::SetInt("stars" + std::to_string(levelNo), stars);
}

// Runs one step per frame. The swing starts at up to 12 units and fades linearly: halfway through,
// at 0.2 seconds, it is at most 6.
Routine levelmanager::Shake(Ref<GameObject> tile) {
    auto rt = tile->GetComponent<RectTransform>();
    if (!rt) co_return;
    const Vector2 home = rt->anchoredPosition;
    constexpr double kSeconds = 0.4;
    const double start = Time::time;
    while (Time::time - start < kSeconds) {
        const double t = (Time::time - start) / kSeconds;
        rt->anchoredPosition.x = home.x + static_cast<float>(12 * (1 - t) * std::sin(t * 40));
        co_await NextFrame();
    }
    // The last step rarely lands exactly on zero offset, so the saved position is put back.
    rt->anchoredPosition = home;
}

// Anchored to the tile's bottom centre at x offsets -34, 0 and 34; at 30 wide, neighbours sit 4
// apart.
void levelmanager::AddStars(GameObject& tile, int earned) {
    for (int i = 0; i < 3; ++i) {
        auto star = GameObject::Create("Star" + std::to_string(i + 1));
        star->transform().SetParent(&tile.transform(), false);
        auto& rt = star->AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.5f, 0};
        rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = {static_cast<float>(i - 1) * 34, 14};
        rt.sizeDelta = {30, 30};
        auto& img = star->AddComponent<Image>();
        img.shape = ImageShape::Star;
        // Lets a tap on a star reach the tile beneath it.
        img.raycastTarget = false;
        img.color = i < earned ? Color{1, 0.82f, 0.1f, 1} : Color{0.25f, 0.25f, 0.3f, 0.9f};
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
    // Read after the defaults are stored, so a first run sees 1. As a child index this number
    // already points at the following level's button.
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
        // With "openlevel" at 3, indices 0 to 2 are open.
        if (i < open) {
            if (image && i < static_cast<int>(levelIcons.size())) image->sprite = levelIcons[i];
            if (i < static_cast<int>(levelIcons.size())) AddStars(button, Stars(i + 1));
        } else {
            // Still clickable: setupLevel turns the click down.
            if (image) image->sprite = lockImage;
            // Child 0 is the number label, which must stay the tile's first child.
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
