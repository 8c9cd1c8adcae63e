// The loading screen: the level scene loaded in the background behind a bar running three times
// ahead of the load.
#include "frontend/loading_bar_script.h"

#include <gtest/gtest.h>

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

// A load that is over at its first look (here: no level scene to load) leaves the bar alone.
TEST_F(EngineTest, ALoadOverAtOnceLeavesTheBarAlone) {
    Load(R"({ "scene": "Loading", "objects": [
      { "name": "Screen", "components": [ { "type": "LoadingBarScript", "fields": {
          "m_Text": { "ref": "caption", "component": "Text" }, "loadingbar": { "ref": "bar", "component": "Image" } } } ] },
      { "id": "caption", "name": "Caption", "components": [ { "type": "Text", "fields": { "text": "LOADING" } } ] },
      { "id": "bar", "name": "Bar", "components": [ { "type": "Image", "fields": { "fillAmount": 0.5 } } ] } ] })");
    Frames(5);
    EXPECT_TRUE(Debug::Contains("Pro :0"));
    EXPECT_FLOAT_EQ(Get<Image>("Bar").fillAmount(), 0.5f);
    EXPECT_EQ(Get<Text>("Caption").text, "LOADING");
    EXPECT_EQ(engine->scene().name(), "Loading");
}

}  // namespace
}  // namespace bb::test
