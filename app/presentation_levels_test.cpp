// How the levels look and what a player may change about it, end to end on the game's own
// scenes from the level selection: the night bath with its pyjamas picker, the party sofa's
// colour, and the HUD's button that skips a dialogue line.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/played_run.h"
#include "platform/store/settings_store.h"
#include "tests/testkit.h"

namespace bb::app {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class PresentationLevels : public ::testing::Test {
  protected:
    test::TempDir dir{"brumbolt-presentation"};
    fs::path data = dir / "data";

    // Every level open and the first run's tutorial seen.
    Outcome Play(int level, const std::string& script, double seconds) {
        return PlayFromLevelSelection(dir.path(), level, script, seconds, 3, {{"p1", 1}});
    }
    int Stored(const std::string& key) { return SettingsStore(data.string()).GetInt(key); }
};

// Night falls on the bathroom as the level starts: moonlight on the sun, the surroundings
// self-lit; T twice tries on the third pyjamas, V keeps them.
TEST_F(PresentationLevels, TheBathIsAtNightAndThePyjamasPickedAreWornAndKept) {
    Outcome r = Play(14,
                     "at 12 click PopCanvas/StartOK\nat 12.5 key T tap\nat 12.7 key T tap\n"
                     "at 12.9 key V tap\n",
                     13.5);
    ASSERT_EQ(r.code, 0) << r.out;
    const json sun = r.Field("Directional Light", "Light", "color");
    ASSERT_TRUE(sun.is_array()) << r.out;
    EXPECT_LT(sun[0].get<double>(), 0.5);
    EXPECT_GT(sun[2].get<double>(), sun[0].get<double>());  // blue, not the day's warm white
    EXPECT_EQ(r.Field("Levels/Level14/Night", "nightmodes", "shader2"),
              "Self-Illumin/Bumped Diffuse");
    EXPECT_EQ(r.Field("Monster/Model", "SkinnedMeshRenderer", "material")["mainTexture"]["asset"],
              "textures/pyjamas_stars.png");
    EXPECT_EQ(Stored("newTop"), 2);
}

// Stepping into the party room asks about the sofa. Yes, a colour and done recolour all four of
// its parts and give the controls back; no leaves it blue.
TEST_F(PresentationLevels, ThePartySofaTakesTheColourPicked) {
    const std::string P = "Levels/Level6/ShopCanvas/";
    const std::string in =
        "at 11 click PopCanvas/StartOK\nat 11.5 place Monster -12 1.5 -3\nat 11.6 key W down\n"
        "at 12.3 key W up\n";
    struct Case {
        const char* name;
        std::string clicks;
        const char* material;  // the parts' material afterwards
    } cases[] = {
        {"gold",
         "at 13 click " + P + "SofaQuestion/Yes\nat 13.5 click " + P +
             "SofaColours/Green\nat 13.8 click " + P + "SofaColours/Gold\nat 14 click " + P +
             "SofaColours/Done\n",
         "Gold sofa"},
        {"no", "at 13 click " + P + "SofaQuestion/No\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome before = Play(6, in, 12.9);
        ASSERT_EQ(before.code, 0) << before.out;
        EXPECT_TRUE(before.Active(P + "SofaQuestion")) << before.out;
        Outcome r = Play(6, in + c.clicks, 14.5);
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_FALSE(r.Active(P + "SofaQuestion"));
        EXPECT_FALSE(r.Active(P + "SofaColours"));
        EXPECT_EQ(r.Field("PlayerControls", "Canvas", "enabled"), true);
        for (const char* part : {"Sofa", "SofaBack", "SofaArmLeft", "SofaArmRight"}) {
            const json m =
                r.Field(std::string("Levels/Level6/PartyRoom/") + part, "MeshRenderer", "material");
            if (c.material) {
                EXPECT_EQ(m["name"], c.material) << part;
            } else {
                EXPECT_EQ(m["color"][2], 0.8f) << part;
            }
        }
    }
}

// The chief's first line of level 1 is up for 3 s; the skip button ends it at once and the
// next line follows with its own full time.
TEST_F(PresentationLevels, TheDialogueSkipButtonEndsTheLineOnScreen) {
    const std::string walk = "at 11 click PopCanvas/StartOK\nat 11.1 key W down\nat 14 key W up\n";
    struct Case {
        const char* name;
        std::string extra;
        double seconds;
        const char* line;
    } cases[] = {
        {"left alone", "", 15.5, "Brumbolt! The thieves hid our gold in a crate."},
        {"skipped", "at 15 click HUD/DialogueBox/Skip\n", 15.5, "Show me where it is."},
        {"skipped, the next line keeps its time", "at 15 click HUD/DialogueBox/Skip\n", 17.3,
         "Show me where it is."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r = Play(1, walk + c.extra, c.seconds);
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_TRUE(r.Active("HUD/DialogueBox/Skip")) << r.out;
        EXPECT_EQ(r.Field("HUD/DialogueLine", "Text", "text"), c.line) << r.out;
    }
}

}  // namespace
}  // namespace bb::app
