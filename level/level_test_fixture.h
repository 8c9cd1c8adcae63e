#pragma once
// For the level flow's tests: the small level scene in tests/fixtures/level (the whole HUD, the
// managers, the monster and its vehicle, objectives A 90 s, B 30 s, C 20 s, the description
// "Smash it" up for 3 s) and a finger on its UI. Open loads the scene; its components start on
// the first frame, so a test can change the level's configuration in between.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "level/audio_manager.h"
#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "level/objective_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/packages/ad_service.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;

class LevelTest : public EngineTest {
  protected:
    LevelTest() {
        scenes.reset();
        scenes = std::make_unique<SceneManager>(*engine, FixtureDir() + "/level", true);
        Screen::SetSize(1280, 720);
        events = std::make_unique<EventSystem>(*engine);
    }
    ~LevelTest() override { events.reset(); }

    // Loads the level scene; nothing of it has started yet.
    void Open() { ASSERT_TRUE(scenes->LoadNow("1")) << ::testing::PrintToString(Debug::Texts()); }
    // A finger's tap at the middle of the object, through the UI's event system.
    void Tap(const std::string& path) {
        ASSERT_TRUE(events->Click(Obj(path))) << path << " took no click";
    }
    // The level opened, the description shown, OK tapped: play has begun.
    void Play() {
        Frames(1);
        Until([&] { return Obj("PopCanvas/StartOK").activeInHierarchy(); });
        Tap("PopCanvas/StartOK");
        Frames(1);
    }
    // The level scene with `objects` (a JSON list) added at its top, then play begun.
    void OpenWith(const std::string& objects) {
        std::ifstream in(FixtureDir() + "/level/scenes/1.json");
        std::stringstream text;
        text << in.rdbuf();
        auto scene = nlohmann::json::parse(text.str());
        for (auto& o : nlohmann::json::parse(objects)) scene["objects"].push_back(o);
        Load(scene.dump());
        Play();
    }

    LevelManager& level() { return Get<LevelManager>("LevelManager"); }
    ObjectiveManager& objectives() { return Get<ObjectiveManager>("LevelManager"); }
    GameManager& game() { return Get<GameManager>("GameManager"); }
    HUD_PopupManager& hud() { return Get<HUD_PopupManager>("GameManager"); }
    bool Shown(const std::string& canvas) { return Get<Canvas>(canvas).enabled(); }
    bool Active(const std::string& path) { return Obj(path).activeSelf(); }
    std::string TimerText() { return Get<Text>("HUD/TimerPanel/TimeText").text; }

    // What the level asked the ad service, in order, as "ShowInterstitial(0)" and so on.
    static std::vector<std::string> Ads(size_t from = 0) {
        std::vector<std::string> out;
        const auto& r = AdService::Instance().requests();
        for (size_t i = from; i < r.size(); ++i) out.push_back(ToString(r[i]));
        return out;
    }
    // How many times the clip was played as a one-shot.
    static size_t Played(const std::string& clip) {
        return Audio::Count("PlayOneShot", "sounds/" + clip + ".wav");
    }

    std::unique_ptr<EventSystem> events;
};

}  // namespace bb::test
