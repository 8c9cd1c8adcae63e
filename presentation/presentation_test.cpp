// A level's look as its components set it: the day and night set-ups and the second sky, the
// keyboard texture picker, and the colour panels for the monster and the sofa.
#include <gmock/gmock.h>

#include "level/level_test_fixture.h"
#include "platform/core/input.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "presentation/changeskybox.h"
#include "presentation/daymode.h"
#include "presentation/nightmodes.h"
#include "presentation/texturechange.h"
#include "presentation/textureforplayer.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Scenes and asset paths from the media fixtures, which hold a shared brick material and a night
// sky.
class LookTest : public EngineTest {
  protected:
    LookTest() {
        scenes.reset();
        scenes = std::make_unique<SceneManager>(*engine, FixtureDir() + "/media", true);
    }
    // A sun, a wall drawn with the shared brick material, the set-up of `type` with `envCount`
    // materials (the brick first) and trees unless left out, and the second sky.
    void LoadSetUp(const std::string& type, int envCount, bool trees) {
        std::string env = R"([ { "asset": "materials/brick.json" })";
        for (int i = 1; i < envCount; ++i) env += R"(, { "shader": "Standard" })";
        env += " ]";
        Load(R"({ "scene": "T", "objects": [
            { "id": "sun", "name": "Sun", "components": [ { "type": "Light", "fields": { "color": [1, 1, 0.9] } } ] },
            { "name": "Wall", "components": [ { "type": "MeshRenderer", "fields": { "material": { "asset": "materials/brick.json" } } } ] },
            { "name": "Look", "components": [
                { "type": ")" +
             type + R"(", "fields": { "env": )" + env +
             (trees ? R"(, "trees": { "shader": "Standard" })" : "") + R"(,
                    "lt": { "ref": "sun" }, "lightcolor": [0.1, 0.12, 0.3, 1] } },
                { "type": "changeskybox", "fields": { "secondskybox": { "asset": "materials/night_sky.json" } } } ] } ] })");
    }
};

TEST_F(LookTest, TheSetUpsGiveTheirShadersTheLightItsColourAndTheSceneItsSecondSky) {
    struct Case {
        const char* type;
        int envCount;
        bool trees;
        const char* envShader;  // what the first four take; null: the set-up stopped before them
    };
    const Case cases[] = {
        {"nightmodes", 5, true, "Self-Illumin/Bumped Diffuse"},
        {"daymode", 5, true, "Unlit/Texture"},
        {"nightmodes", 2, true,
         "Self-Illumin/Bumped Diffuse"},    // a short list: the rest still runs
        {"nightmodes", 4, false, nullptr},  // no trees: stops there, named like any empty field
    };
    const Color night{0.1f, 0.12f, 0.3f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " with " + std::to_string(c.envCount));
        Material::ForgetLoaded();
        LoadSetUp(c.type, c.envCount, c.trees);
        Debug::Clear();
        Frames(1);
        const std::vector<MaterialRef>& env = std::string(c.type) == "daymode"
                                                  ? Get<daymode>("Look").env
                                                  : Get<nightmodes>("Look").env;
        const Light& sun = Get<Light>("Sun");
        EXPECT_EQ(RenderSettings::skybox()->name(), "Night sky");
        if (!c.envShader) {
            EXPECT_THAT(Debug::Texts(), ElementsAre(HasSubstr("the field 'trees'")));
            EXPECT_EQ(env[0]->shader->name, "Standard");
            EXPECT_EQ(sun.color, (Color{1, 1, 0.9f, 1}));
            continue;
        }
        EXPECT_TRUE(Debug::Texts().empty()) << Debug::Texts().front();
        for (int i = 0; i < c.envCount; ++i)
            EXPECT_EQ(env[i]->shader->name, i < 4 ? c.envShader : "Standard") << i;
        // The shared material changes whatever else is drawn with it.
        EXPECT_EQ(Get<MeshRenderer>("Wall").sharedMaterial->shader->name, c.envShader);
        EXPECT_EQ(sun.color, night);
    }
    // Trees see-through in both; the shaders the set-up looked up are listed with it.
    LoadSetUp("daymode", 4, true);
    Frames(1);
    auto& day = Get<daymode>("Look");
    EXPECT_EQ(day.trees->shader->name, "Unlit/Transparent");
    EXPECT_EQ(day.shader2->name, "Unlit/Texture");
    EXPECT_EQ(day.shader3->name, "Unlit/Transparent");

    // The sky belongs to the scene: the next one starts with the default sky.
    Load(R"({ "scene": "U", "objects": [] })");
    EXPECT_FALSE(RenderSettings::skybox());
}

TEST_F(LookTest, AnEmptySecondSkyIsAMissingReferenceAndKeepsTheSky) {
    Load(
        R"({ "scene": "T", "objects": [ { "name": "Sky", "components": [ { "type": "changeskybox" } ] } ] })");
    Debug::Clear();
    Frames(1);
    EXPECT_FALSE(RenderSettings::skybox());
    EXPECT_THAT(Debug::Texts(), ElementsAre(HasSubstr("the field 'secondskybox'")));
}

// The picker on a monster of two parts, with three pictures.
class PickerTest : public EngineTest {
  protected:
    PickerTest() {
        auto shared = MaterialRef::Create();
        for (const char* name : {"Body", "Head", "Bystander"}) {
            auto& r = GameObject::Create(name)->AddComponent<MeshRenderer>();
            r.sharedMaterial = shared;
        }
        auto& p = GameObject::Create("Picker")->AddComponent<textureforplayer>();
        p.textures = {{"textures/a.png"}, {"textures/b.png"}, {"textures/c.png"}};
        p.playerparts = {&Obj("Body"), &Obj("Head")};
        picker = &p;
    }
    void Press(const char* key) {
        Input::QueueKey(key, true);
        Frames(1);
        Input::QueueKey(key, false);
        Frames(1);
    }
    std::string Worn(const std::string& part) {
        return Get<MeshRenderer>(part).sharedMaterial->mainTexture.path;
    }
    textureforplayer* picker;
};

TEST_F(PickerTest, TCyclesThePicturesOnTheMonsterAndVKeepsTheChoice) {
    Frames(1);
    EXPECT_EQ(Worn("Body"), "textures/a.png");  // the first one from the start
    const char* after[] = {"textures/b.png", "textures/c.png", "textures/a.png", "textures/b.png"};
    for (const char* want : after) {
        Press("T");
        EXPECT_EQ(Worn("Body"), want);
        EXPECT_EQ(Worn("Head"), want);
    }
    EXPECT_EQ(picker->currentTexture, 1);  // four presses with three pictures: 0 back round to 1
    // Each part wears a material of its own: the material it shared is untouched.
    EXPECT_EQ(Worn("Bystander"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("newTop"));
    Press("V");
    EXPECT_EQ(PlayerPrefs::GetInt("newTop"), 1);
    Press("T");
    EXPECT_EQ(PlayerPrefs::GetInt("newTop"), 1);  // only V stores
}

TEST_F(PickerTest, WithoutPicturesTDoesNothingAndAnOddStartGoesRoundFromTheFirst) {
    picker->textures.clear();
    picker->currentTexture = 2;
    Frames(1);
    Press("T");
    EXPECT_EQ(picker->currentTexture, 2);
    EXPECT_EQ(Worn("Body"), "");
    Press("V");
    EXPECT_EQ(PlayerPrefs::GetInt("newTop"), 2);

    // A number the editor left below zero steps to the first picture, not below it.
    picker->textures = {{"textures/a.png"}, {"textures/b.png"}};
    picker->currentTexture = -1;
    Press("T");
    EXPECT_EQ(picker->currentTexture, 0);
    EXPECT_EQ(Worn("Body"), "textures/a.png");
}

// The colour panels on the small level scene: the HUD's controls are the real ones.
class ColourPanelTest : public LevelTest {
  protected:
    void SetUp() override {
        Open();
        Play();
        auto& c = GameObject::Create("Colours")->AddComponent<texturechange>();
        for (const char* name : {"MonsterBody", "MonsterHead", "SofaSeat", "SofaBack"})
            GameObject::Create(name)->AddComponent<MeshRenderer>().sharedMaterial =
                MaterialRef::Create();
        c.PlayerMaterial = {&Obj("MonsterBody"), &Obj("MonsterHead")};
        c.sofamaterial = {&Obj("SofaSeat"), &Obj("SofaBack")};
        c.ChanegMaterial = Named("white");
        c.blue = Named("blue");
        c.Purple = Named("purple");
        c.sofa1 = Named("sofa 1");
        c.sofa2 = Named("sofa 2");
        c.sofa3 = Named("sofa 3");
        for (const char* name : {"mainpanel", "colorpanel", "mainsofapanel", "sofacolorpanel"}) {
            auto g = GameObject::Create(name);
            g->SetActive(std::string(name).starts_with("main"));
        }
        c.mainpanel = &Obj("mainpanel");
        c.colorpanel = &Obj("colorpanel");
        c.mainsofapanel = &Obj("mainsofapanel");
        c.sofacolorpanel = &Obj("sofacolorpanel");
        colours = &c;
        Debug::Clear();
    }
    static MaterialRef Named(const std::string& name) {
        auto m = MaterialRef::Create();
        m->SetName(name);
        return m;
    }
    // As a button bound to it would: an empty reference is caught and named.
    void Call(const std::string& op) { Obj("Colours").SendMessage(op); }
    std::string Drawn(const std::string& part) {
        return Get<MeshRenderer>(part).sharedMaterial->name();
    }
    bool ControlsShown() { return hud().PlayerControls->enabled(); }
    texturechange* colours;
};

// Each colour button puts its material on every part of its own list and none of the other;
// the buttons work whichever panel is open, before yes too, and the last one pressed stays.
TEST_F(ColourPanelTest, EachColourButtonPaintsItsListWithItsMaterial) {
    struct Case {
        const char* op;
        const char* first;  // the part list it paints, by its first part
        const char* second;
        const char* material;
    };
    const Case cases[] = {
        {"white", "MonsterBody", "MonsterHead", "white"},
        {"purple", "MonsterBody", "MonsterHead", "purple"},
        {"Bluee", "MonsterBody", "MonsterHead", "blue"},
        {"Sofa1", "SofaSeat", "SofaBack", "sofa 1"},
        {"Sofa2", "SofaSeat", "SofaBack", "sofa 2"},
        {"Sofa3", "SofaSeat", "SofaBack", "sofa 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const bool monster = std::string(c.first) == "MonsterBody";
        const std::string other = monster ? "SofaSeat" : "MonsterBody";
        const std::string before = Drawn(other);
        Call(c.op);
        EXPECT_EQ(Drawn(c.first), c.material);
        EXPECT_EQ(Drawn(c.second), c.material);
        EXPECT_EQ(Drawn(other), before);
        // Both parts draw with the one material.
        EXPECT_EQ(Get<MeshRenderer>(c.first).sharedMaterial,
                  Get<MeshRenderer>(c.second).sharedMaterial);
    }
    EXPECT_TRUE(Obj("mainpanel").activeSelf());  // no button opened or closed a panel
    EXPECT_TRUE(Debug::Texts().empty());

    // An empty colour leaves the parts as they are and names the field.
    colours->Purple.reset();
    Call("purple");
    EXPECT_EQ(Drawn("MonsterBody"), "blue");
    EXPECT_THAT(Debug::Texts(), ElementsAre(HasSubstr("the field 'Purple'")));
}

// Yes, no and done, for both halves: which panels are up and whether the controls are.
TEST_F(ColourPanelTest, ThePanelButtonsOpenCloseAndGiveTheControlsBack) {
    struct Case {
        std::vector<const char*> ops;
        const char* question;
        const char* colour;
        bool questionUp, colourUp, controls;
    };
    const Case cases[] = {
        {{"yesbtn"}, "mainpanel", "colorpanel", false, true, false},
        {{"yesbtn", "white", "donebtn"}, "mainpanel", "colorpanel", false, false, true},
        {{"nobtn"}, "mainpanel", "colorpanel", false, false, true},
        {{"sofayes"}, "mainsofapanel", "sofacolorpanel", false, true, false},
        {{"sofayes", "Sofa2", "sofadonebtn"},
         "mainsofapanel",
         "sofacolorpanel",
         false,
         false,
         true},
        {{"sofano"}, "mainsofapanel", "sofacolorpanel", false, false, true},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const char* op : c.ops) name += std::string(op) + " ";
        SCOPED_TRACE(name);
        Obj(c.question).SetActive(true);
        Obj(c.colour).SetActive(false);
        // No and done show the controls even when nothing hid them: hide them first here so
        // the case shows they come back.
        hud().onhideControl();
        for (const char* op : c.ops) Call(op);
        EXPECT_EQ(Obj(c.question).activeSelf(), c.questionUp);
        EXPECT_EQ(Obj(c.colour).activeSelf(), c.colourUp);
        EXPECT_EQ(ControlsShown(), c.controls);
    }
    // Never hidden: no still shows them, and nothing breaks.
    hud().onshowcontrol();
    Obj("mainsofapanel").SetActive(true);
    Call("sofano");
    EXPECT_TRUE(ControlsShown());
    EXPECT_FALSE(Obj("mainsofapanel").activeSelf());
    EXPECT_TRUE(Debug::Texts().empty());
}

}  // namespace
}  // namespace bb::test
