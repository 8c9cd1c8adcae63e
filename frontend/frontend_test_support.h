#pragma once
// For the front end's tests: the game's own scene files, a settings store of the test's own
// that starts empty, and the services the screens talk to reset.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/packages/ad_service.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;

class FrontDoorTest : public EngineTest {
  protected:
    FrontDoorTest() {
        scenes.reset();
        scenes =
            std::make_unique<SceneManager>(*engine, std::string(BB_SOURCE_DIR) + "/assets", true);
        std::filesystem::remove_all(data);
        PlayerPrefs::Open(data.string());
        AdService::Instance().Reset();
        Application::Reset();
    }
    ~FrontDoorTest() override {
        PlayerPrefs::Close();
        std::filesystem::remove_all(data);
        AdService::Instance().Reset();
    }
    // Loads one of the game's scenes and runs its first frame (its components start).
    void Open(const std::string& scene) {
        ASSERT_TRUE(scenes->LoadNow(scene)) << ::testing::PrintToString(Debug::Texts());
        Frames(1);
    }
    void Click(const std::string& path) { Get<Button>(path).OnPointerClick(); }
    std::string Scene() const { return engine->scene().name(); }
    std::string Sprite(const std::string& path) { return Get<Image>(path).sprite.path; }

    std::filesystem::path data = std::filesystem::temp_directory_path() /
                                 ("brumbolt-frontdoor-" + std::to_string(::getpid()));
};

}  // namespace bb::test
