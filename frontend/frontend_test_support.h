#pragma once
// For the front end's tests: the game's own scene files.
#include <string>
#include <vector>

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
    }
    // Loads one of the game's scenes and runs its first frame (its components start).
    void Open(const std::string& scene) {
        ASSERT_TRUE(scenes->LoadNow(scene)) << ::testing::PrintToString(Debug::Texts());
        Frames(1);
    }
    void Click(const std::string& path) { Get<Button>(path).OnPointerClick(); }
    std::string Scene() const { return engine->scene().name(); }
    std::string Sprite(const std::string& path) { return Get<Image>(path).sprite.path; }
};

}  // namespace bb::test
