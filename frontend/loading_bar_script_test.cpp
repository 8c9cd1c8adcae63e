// The loading screen: the level scene loaded in the background behind a bar running three times
// ahead of the load.
#include "frontend/loading_bar_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/frontend_test_support.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

TEST(LoadingBar, RunsThreeTimesAheadOfTheLoad) {
    const std::pair<float, float> cases[] = {{0, 0},    {0.1f, 0.3f}, {0.2f, 0.6f}, {1.0f / 3, 1},
                                             {0.5f, 1}, {0.9f, 1},    {1, 1}};
    for (auto [progress, fill] : cases)
        EXPECT_FLOAT_EQ(LoadingBarScript::BarFill(progress), fill) << progress;
}

// The game's own "Loading" takes the player into the level scene, the bar following the load
// frame by frame.
TEST_F(FrontDoorTest, TheLoadingScreenLoadsTheLevelSceneBehindTheBar) {
    PlayerPrefs::SetInt("key", 1);
    Open("Loading");
    auto& screen = Get<LoadingBarScript>("LoadingCanvas");
    Image& bar = Get<Image>("LoadingCanvas/Bar/Fill");
    EXPECT_FALSE(screen.load()) << "the screen is drawn once before the load starts";
    Frames(1);
    ASSERT_TRUE(screen.load());
    EXPECT_EQ(screen.load()->sceneName(), "1");
    EXPECT_TRUE(screen.load()->allowSceneActivation);
    EXPECT_TRUE(Debug::Contains("Pro :0"));
    std::vector<float> fills;
    for (int frame = 0; frame < 30 && Scene() == "Loading"; ++frame) {
        fills.push_back(bar.fillAmount());
        EXPECT_FLOAT_EQ(bar.fillAmount(), LoadingBarScript::BarFill(screen.load()->progress()));
        Frames(1);
    }
    EXPECT_EQ(Scene(), "1");
    ASSERT_GE(fills.size(), 3u);
    EXPECT_FLOAT_EQ(fills[0], 0);
    EXPECT_FLOAT_EQ(fills[1], 0.3f);  // the first stage of the load: progress 0.1
    EXPECT_FLOAT_EQ(fills.back(), 1);
}

// A broken level file: the screen says so for a moment, then the player is back at the menu,
// and the run knows which file failed and why.
TEST_F(EngineTest, AFailedLoadSaysSoAndGoesBackToTheMenu) {
    TempDir assets;
    std::filesystem::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes" / "Loading.json") << R"({ "scene": "Loading", "objects": [
      { "name": "Screen", "components": [ { "type": "LoadingBarScript", "fields": {
          "m_Text": { "ref": "caption", "component": "Text" }, "loadingbar": { "ref": "bar", "component": "Image" } } } ] },
      { "id": "caption", "name": "Caption", "components": [ { "type": "Text", "fields": { "text": "LOADING" } } ] },
      { "id": "bar", "name": "Bar", "components": [ { "type": "Image", "fields": { "fillAmount": 0.5 } } ] } ] })";
    std::ofstream(assets / "scenes" / "1.json") << R"({ "scene": "1", "objects": [ )";
    std::ofstream(assets / "scenes" / "Menu.json") << R"({ "scene": "Menu", "objects": [] })";
    SceneManager local(*engine, assets.str());
    ASSERT_TRUE(local.LoadNow("Loading"));
    Until([&] { return Get<Text>("Caption").text != "LOADING"; }, 5);
    EXPECT_EQ(Get<Text>("Caption").text, LoadingBarScript::kFailedText);
    EXPECT_EQ(engine->scene().name(), "Loading");
    ASSERT_EQ(local.failedLoads().size(), 1u);
    EXPECT_NE(local.failedLoads()[0].find((assets / "scenes" / "1.json").string()),
              std::string::npos)
        << local.failedLoads()[0];
    Until([&] { return engine->scene().name() == "Menu"; }, LoadingBarScript::kFailedSeconds + 1);
}

}  // namespace
}  // namespace bb::test
