// The look of a level as the game sets it: shaders by name, shared and per-object materials,
// the skybox, which camera the player sees, and effects that end on their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/scene/instantiate.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using ::testing::ElementsAre;

// The night set-up in small: a list of materials and a light, changed when the scene starts.
struct NightMode : Behaviour {
    std::vector<MaterialRef> env;
    MaterialRef trees;
    Ref<Light> lt;
    Color lightcolor{0.1f, 0.1f, 0.3f, 1};
    // The order of the steps matters to the tests: an empty env makes the loop do nothing, then lt
    // is used before trees, and the ambient light is set last. An empty lt or trees therefore ends
    // Start with the ambient light untouched.
    void Start() override {
        // These are the shared materials themselves, not copies, so the change shows on every
        // renderer that holds one of them.
        for (auto& m : env) m->shader = Shader::Find("Self-Illumin/Bumped Diffuse");
        lt->color = lightcolor;
        trees->shader =
            Shader::Find("Unlit/Transparent");  // empty in one test: the step stops here
        RenderSettings::SetAmbientLight(lightcolor);
    }
};
BB_REGISTER(NightMode, "RenderTestNightMode") {
    // lightcolor is not registered, so a scene file cannot set it and the tests can compare
    // against its initial value.
    type.Field("env", &NightMode::env);
    type.Field("trees", &NightMode::trees);
    type.Field("lt", &NightMode::lt);
}

TEST(ShaderTest, FindKnowsTheGamesShadersAndSaysSoOnceForAnUnknownOne) {
    struct Case {
        const char* name;
        Shader::Lighting lighting;
        bool transparent;
    };
    const Case cases[] = {
        {"Unlit/Texture", Shader::Lighting::Unlit, false},
        {"Unlit/Transparent", Shader::Lighting::Unlit, true},
        {"Self-Illumin/Bumped Diffuse", Shader::Lighting::SelfIlluminated, false},
        {"Standard", Shader::Lighting::Lit, false},
    };
    // Emptied first, so that the four good lookups below can be shown to log nothing at all.
    Debug::Clear();
    for (auto& c : cases) {
        const Shader* s = Shader::Find(c.name);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->name, c.name);
        EXPECT_EQ(s->lighting, c.lighting) << c.name;
        EXPECT_EQ(s->transparent, c.transparent) << c.name;
    }
    EXPECT_TRUE(Debug::Texts().empty());
    // The name lacks an "e". Find answers null and logs, and the match on a single element proves
    // that one call writes exactly one line.
    EXPECT_EQ(Shader::Find("Unlit/Txture"), nullptr);
    EXPECT_THAT(Debug::Texts(),
                ElementsAre("Shader.Find: there is no shader named 'Unlit/Txture'"));
    // Addresses are compared, so the default must be the table's own entry and not an equal copy
    // of it.
    EXPECT_EQ(&Shader::Default(), Shader::Find("Standard"));
}

// Asset paths are read from the media fixtures, as a game's are from its assets folder.
class RenderTest : public test::EngineTest {
  protected:
    RenderTest() {
        // Destroys the old manager before the new one is built; a plain assignment would build the
        // new one while the old one still existed.
        scenes.reset();
        scenes = std::make_unique<SceneManager>(*engine, test::FixtureDir() + "/media", true);
    }
};

TEST_F(RenderTest, MainCameraIsTheDeepestEnabledOneTaggedOrMarkedMain) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "Player", "tag": "MainCamera", "components": [ { "type": "Camera", "fields": { "depth": 0 } } ] },
        { "name": "Event", "components": [ { "type": "Camera", "enabled": false, "fields": { "depth": 2, "isMain": true } } ] },
        { "name": "Minimap", "components": [ { "type": "Camera", "fields": { "depth": 5 } } ] },
        { "name": "Off", "active": false, "tag": "MainCamera", "components": [ { "type": "Camera", "fields": { "depth": 9 } } ] } ] })");
    // At the start Event's component is disabled, Off's object is inactive, and Minimap is neither
    // tagged nor marked main. Only Player is left as a main camera, although its depth of 0 is the
    // lowest.
    auto& player = Get<Camera>("Player");
    auto& event = Get<Camera>("Event");
    auto& minimap = Get<Camera>("Minimap");
    EXPECT_EQ(Camera::main(), &player);
    EXPECT_EQ(Camera::current(), &minimap);  // not main, but drawn last

    // Event is main by its isMain field and not by a tag; its depth of 2 beats Player's 0.
    event.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &event);
    // The component stays enabled here, but an inactive object is enough to take its camera out.
    Obj("Event").SetActive(false);
    EXPECT_EQ(Camera::main(), &player);
    // A depth of 9 beats Player's 0 among the main cameras and Minimap's 5 among all of them, so
    // both answers become the same camera.
    Obj("Off").SetActive(true);
    EXPECT_EQ(Camera::main(), &Get<Camera>("Off"));
    EXPECT_EQ(Camera::current(), &Get<Camera>("Off"));
    // Event's object is still inactive, which leaves three cameras: Player at 0, Minimap at 5 and
    // Off at 9.
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], &player);
    EXPECT_EQ(all[1], &minimap);

    // Equal depths: the one switched on last is the one seen.
    Obj("Off").SetActive(false);
    // Now Player and Minimap both stand at depth 0, so depth alone cannot decide between them.
    minimap.depth = 0;
    Obj("Minimap").SetActive(false);
    Obj("Minimap").SetActive(true);
    EXPECT_EQ(Camera::current(), &minimap);
    // The same toggle on the other camera turns the answer round, which shows that the latest
    // activation decides and not the order in the scene file.
    Obj("Player").SetActive(false);
    Obj("Player").SetActive(true);
    EXPECT_EQ(Camera::current(), &player);

    // The camera references taken above belong to the scene this replaces, so none of them is used
    // from here on.
    Load(R"({ "scene": "T", "objects": [] })");
    EXPECT_FALSE(Camera::main());
    EXPECT_FALSE(Camera::current());
}

// The drawer walks no scene: what it draws is the live list, so every way a renderer comes or
// goes must reach it, and a scene change must leave nothing of the old scene behind.
TEST_F(RenderTest, TheLiveRenderersAreExactlyTheEnabledOnesOnActiveObjects) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "A", "components": [ { "type": "MeshRenderer" }, { "type": "Light" } ] },
        { "name": "B", "components": [ { "type": "MeshRenderer", "fields": { "enabled": false } } ] },
        { "name": "Parent", "children": [ { "name": "C", "components": [ { "type": "MeshRenderer" } ] } ] },
        { "name": "Off", "active": false, "components": [ { "type": "MeshRenderer" }, { "type": "Light" } ] } ] })");
    // The names are sorted so that the checks depend on which renderers are live and not on their
    // order in the list.
    auto live = [&] {
        std::vector<std::string> names;
        for (MeshRenderer* r : MeshRenderer::Live()) names.push_back(r->gameObject().name());
        std::sort(names.begin(), names.end());
        return names;
    };
    using V = std::vector<std::string>;
    // B is off by its own field and Off by its object; C counts because its parent is active.
    EXPECT_EQ(live(), (V{"A", "C"}));
    // Only A's light is live, since the other one sits on the inactive object.
    ASSERT_EQ(Light::Live().size(), 1u);

    Get<MeshRenderer>("B").SetEnabled(true);
    Get<MeshRenderer>("A").SetEnabled(false);
    EXPECT_EQ(live(), (V{"B", "C"}));
    // C's own object is not touched: it must leave the list because its parent was switched off.
    Obj("Parent").SetActive(false);
    Obj("Off").SetActive(true);
    EXPECT_EQ(live(), (V{"B", "Off"}));
    // A's renderer was disabled but its object was not, so its light still counts beside the one
    // on Off.
    EXPECT_EQ(Light::Live().size(), 2u);
    Destroy(Obj("B"));
    // The list is read after a frame has passed, so that the destruction has taken effect.
    Frames(1);
    EXPECT_EQ(live(), (V{"Off"}));
    // C comes back with its parent, with no call on C or its renderer.
    Obj("Parent").SetActive(true);
    EXPECT_EQ(live(), (V{"C", "Off"}));

    Load(R"({ "scene": "T", "objects": [] })");
    EXPECT_TRUE(MeshRenderer::Live().empty());
    EXPECT_TRUE(Light::Live().empty());
}

TEST_F(RenderTest, MaterialFilesAreSharedAndARenderersOwnCopyIsNot) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "Wall", "components": [ { "type": "MeshRenderer", "fields": { "material": { "asset": "materials/brick.json" } } } ] },
        { "name": "Wall2", "components": [ { "type": "MeshRenderer", "fields": { "mesh": "sphere", "material": { "asset": "materials/brick.json" } } } ] },
        { "name": "Tree", "components": [ { "type": "MeshRenderer", "fields": { "material":
            { "shader": "Unlit/Transparent", "color": [1, 1, 1, 0.5], "mainTexture": { "asset": "textures/leaves.png" } } } } ] } ] })");
    auto& wall = Get<MeshRenderer>("Wall");
    auto& wall2 = Get<MeshRenderer>("Wall2");
    auto& tree = Get<MeshRenderer>("Tree");
    ASSERT_TRUE(wall.sharedMaterial);
    // Both fields name the same file, and the comparison is of the material they refer to: one
    // load serves both walls.
    EXPECT_EQ(wall.sharedMaterial, wall2.sharedMaterial);
    EXPECT_EQ(wall.sharedMaterial->shader, Shader::Find("Standard"));
    EXPECT_EQ(wall.sharedMaterial->mainTexture.path, "textures/brick.png");
    EXPECT_EQ(wall.sharedMaterial->color, (Color{1, 0.9f, 0.85f, 1}));
    EXPECT_EQ(wall2.mesh, PrimitiveType::Sphere);
    EXPECT_EQ(tree.sharedMaterial->color.a, 0.5f);

    // A change to the shared material reaches every wall; a wall's own copy only that wall.
    wall.sharedMaterial->shader = Shader::Find("Unlit/Texture");
    EXPECT_EQ(wall2.sharedMaterial->shader->name, "Unlit/Texture");
    // The first call clones the brick material and makes the clone this wall's sharedMaterial as
    // well, which is why the red set through own is read back through wall.sharedMaterial below.
    // Wall2 still holds the file's material and keeps its colour.
    MaterialRef own = wall.material();
    // A second call finds that the wall already has its own material and returns it without
    // cloning again.
    EXPECT_EQ(wall.material(), own);
    own->color = Color{1, 0, 0, 1};
    EXPECT_EQ(wall.sharedMaterial->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(wall2.sharedMaterial->color, (Color{1, 0.9f, 0.85f, 1}));
    EXPECT_EQ(own->name(), "brick (Instance)");

    // A copy of an object shares file materials and copies its own.
    auto copy = Instantiate(Obj("Wall"));
    // Wall had its own material when it was copied, so the new object gets a separate one that
    // starts from the present red and not from the file's colour.
    auto& cr = *copy->GetComponent<MeshRenderer>();
    EXPECT_NE(cr.sharedMaterial, wall.sharedMaterial);
    EXPECT_EQ(cr.sharedMaterial->color, (Color{1, 0, 0, 1}));
    // material() was never called on Wall2, so it still draws with the file's material and its
    // copy goes on sharing it.
    auto copy2 = Instantiate(Obj("Wall2"));
    EXPECT_EQ(copy2->GetComponent<MeshRenderer>()->sharedMaterial, wall2.sharedMaterial);

    // Setting a material shares it: the colour choice gives many parts the same one.
    wall2.SetMaterial(tree.sharedMaterial);
    // SetMaterial has made the tree's material count as Wall2's own, so material() returns it
    // uncloned and the green reaches the tree. Had it cloned, the tree would still read (1, 1, 1,
    // 0.5).
    wall2.material()->color = Color{0, 1, 0, 1};
    EXPECT_EQ(tree.sharedMaterial->color, (Color{0, 1, 0, 1}));
}

TEST_F(RenderTest, TheNightSetUpChangesSharedMaterialsAndTheLight) {
    Load(R"({ "scene": "T", "objects": [
        { "id": "sun", "name": "Sun", "components": [ { "type": "Light", "fields": { "color": [1, 1, 0.9] } } ] },
        { "name": "Night", "components": [ { "type": "RenderTestNightMode", "fields": {
            "env": [ { "asset": "materials/brick.json" }, { "shader": "Standard" } ],
            "trees": { "shader": "Standard" }, "lt": { "ref": "sun" } } } ] },
        { "name": "Wall", "components": [ { "type": "MeshRenderer", "fields": { "material": { "asset": "materials/brick.json" } } } ] } ] })");
    // Start has not run until a frame passes, so the changes are checked only after this one.
    Frames(1);
    auto& night = Get<NightMode>("Night");
    // Wall is not known to the night object; it changes because its material and env[0] come from
    // the same file.
    EXPECT_EQ(Get<MeshRenderer>("Wall").sharedMaterial->shader->name,
              "Self-Illumin/Bumped Diffuse");
    EXPECT_EQ(night.env[1]->shader->name, "Self-Illumin/Bumped Diffuse");
    EXPECT_EQ(night.trees->shader->name, "Unlit/Transparent");
    EXPECT_EQ(Get<Light>("Sun").color, night.lightcolor);
    // The scene gives the light no type, so this checks the default.
    EXPECT_EQ(Get<Light>("Sun").lightType, LightType::Directional);
    EXPECT_EQ(RenderSettings::ambientLight(), night.lightcolor);

    // A material left out stops the step that needs it, named like any empty reference.
    Debug::Clear();
    // With no fields at all, env is empty and its loop passes without trouble, so lt is the first
    // reference Start needs and the only one reported.
    Load(
        R"({ "scene": "T", "objects": [ { "name": "Night", "components": [ { "type": "RenderTestNightMode" } ] } ] })");
    Frames(1);
    EXPECT_THAT(Debug::Texts(), ElementsAre("MissingReference: the field 'lt' of "
                                            "RenderTestNightMode on 'Night' is empty (in Start)"));
    // With lt filled in, Start gets one step further and stops at trees instead.
    Load(
        R"({ "scene": "T", "objects": [ { "id": "sun", "name": "Sun", "components": [ { "type": "Light" } ] },
        { "name": "Night", "components": [ { "type": "RenderTestNightMode", "fields": { "lt": { "ref": "sun" } } } ] } ] })");
    // Cleared after the load, so that only what the frame itself logs is compared.
    Debug::Clear();
    Frames(1);
    EXPECT_THAT(Debug::Texts(), ElementsAre("MissingReference: the field 'trees' of "
                                            "RenderTestNightMode on 'Night' is empty (in Start)"));
    // The night colour set in the first scene ended with that scene, so reading the default here
    // shows that this Start never set it again.
    EXPECT_EQ(RenderSettings::ambientLight(),
              RenderSettings::kDefaultAmbient);  // the step stopped before it
}

TEST_F(RenderTest, MaterialMistakesAreLoadErrorsAtTheirPath) {
    struct Case {
        std::string material;
        std::string error;
    };
    // The path each message starts with: the first object, its first component, then the field. A
    // mistake inside the material adds its key, as in ".shader" or ".colour".
    const std::string at = "test.json: objects[0].components[0].fields.material";
    // Each case is a material as raw JSON and the full message expected for it. The last path
    // would lead back to the brick file, yet it is refused because it does not stay a plain
    // relative path.
    const Case cases[] = {
        {R"({ "shader": "Unlit/Textrue" })",
         at + ".shader: error: unknown shader \"Unlit/Textrue\" (expected one of: Standard, "
              "Unlit/Texture, "
              "Unlit/Transparent, Unlit/Color, Self-Illumin/Bumped Diffuse, Skybox/Procedural)"},
        {R"({ "colour": [1, 0, 0] })", at + ".colour: error: unexpected key of a material "
                                            "(expected shader, color, mainTexture, name)"},
        {R"({ "color": [1, 0] })",
         at + ".color: error: expected a colour [r, g, b] or [r, g, b, a], found a list"},
        {R"({ "asset": "materials/brick.json", "color": [1, 0, 0] })",
         at + ": error: a material file is named alone: { \"asset\": PATH }; its values belong in "
              "the file"},
        {R"("brick")",
         at + ": error: expected a material as { \"asset\": PATH } or { \"shader\", \"color\", "
              "\"mainTexture\" }, found the text \"brick\""},
        {R"({ "asset": "scenes/../materials/brick.json" })",
         at + ": error: \"scenes/../materials/brick.json\" is not a relative path inside the "
              "assets folder"},
    };
    for (auto& c : cases) {
        // The material's text is spliced into a scene with a single renderer, so the same path
        // prefix fits every case.
        std::string got = LoadErrors(R"({ "scene": "T", "objects": [ { "components": [
            { "type": "MeshRenderer", "fields": { "material": )" +
                                     c.material + " } } ] } ] }");
        // Only the first line is compared. When there is no line break, find gives npos and substr
        // keeps the whole text; the full text is printed on failure.
        EXPECT_EQ(got.substr(0, got.find('\n')), c.error) << got;
    }
    // A broken material file is reported at the field, naming the file and the key inside it.
    std::string got = LoadErrors(R"({ "scene": "T", "objects": [ { "components": [
        { "type": "MeshRenderer", "fields": { "material": { "asset": "materials/broken.json" } } } ] } ] })");
    // The path stays that of the scene's field, because that is where the file was named; the key
    // inside the file moves into the message.
    EXPECT_EQ(got.substr(0, got.find('\n')),
              at + ": error: in materials/broken.json: shader: unknown shader \"Bumped\" (expected "
                   "one of: "
                   "Standard, Unlit/Texture, Unlit/Transparent, Unlit/Color, Self-Illumin/Bumped "
                   "Diffuse, Skybox/Procedural)");
    // A missing one is a warning for the validator and one line for the developer.
    Debug::Clear();
    got = LoadErrors(R"({ "scene": "T", "objects": [ { "components": [
        { "type": "MeshRenderer", "fields": { "material": { "asset": "materials/gone.json" } } } ] } ] })");
    // The whole text is compared this time, closing line break included, so the warning must be
    // the only thing reported.
    EXPECT_EQ(got, at + ": warning: the asset \"materials/gone.json\" does not exist yet\n");
    EXPECT_THAT(
        Debug::Texts(),
        ElementsAre(
            "Material 'materials/gone.json' is missing; it is drawn with the default shader"));
}

TEST_F(RenderTest, TheSkyboxBelongsToTheSceneThatSetIt) {
    Load(R"({ "scene": "T", "objects": [] })");
    EXPECT_FALSE(RenderSettings::skybox());
    MaterialRef sky = MaterialRef::Create(Shader::Find("Skybox/Procedural"));
    RenderSettings::SetSkybox(sky);
    // Black differs from the default ambient light, so the reset below cannot pass by chance.
    RenderSettings::SetAmbientLight(Color{0, 0, 0, 1});
    // A frame alone must not drop the settings, as the running scene is still the same one.
    Frames(1);
    EXPECT_EQ(RenderSettings::skybox(), sky);
    // The text is identical, but loading it makes another scene with a serial of its own, and that
    // is what the settings compare.
    Load(R"({ "scene": "T", "objects": [] })");  // the level again, as a retry reloads it
    EXPECT_FALSE(RenderSettings::skybox());
    EXPECT_EQ(RenderSettings::ambientLight(), RenderSettings::kDefaultAmbient);
}

TEST_F(RenderTest, AParticleEffectEndsAfterItsDurationUnlessItLoops) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "Hit", "components": [ { "type": "ParticleSystem", "fields": { "duration": 1.5, "loop": false } } ] },
        { "name": "Smoke", "components": [ { "type": "ParticleSystem", "fields": { "duration": 2 } } ] },
        { "name": "Idle", "components": [ { "type": "ParticleSystem", "fields": { "playOnAwake": false } } ] } ] })");
    auto& hit = Get<ParticleSystem>("Hit");
    auto& smoke = Get<ParticleSystem>("Smoke");
    auto& idle = Get<ParticleSystem>("Idle");
    // No frame has run yet: the effect starts as its component is enabled, not at its first
    // update.
    EXPECT_TRUE(hit.isPlaying);
    EXPECT_FALSE(idle.isPlaying);
    // Sixty frames make one second, so 89 frames are about 1.483 s, just short of the 1.5 s
    // duration; the next frame reaches it.
    Frames(89);
    EXPECT_TRUE(hit.isPlaying);
    Frames(1);
    EXPECT_FALSE(hit.isPlaying);
    Frames(60);
    EXPECT_TRUE(smoke.isPlaying);
    // 150 frames are 2.5 s, and the default loop wraps that at the 2 s duration: 2.5 - 2 = 0.5.
    EXPECT_NEAR(smoke.time, 0.5, 1e-6);

    // Play takes a new start time, so after 60 frames the effect reads 1.0 and not the time since
    // the level began.
    hit.Play();  // again from the start
    Frames(60);
    EXPECT_TRUE(hit.isPlaying);
    EXPECT_NEAR(hit.time, 1.0, 1e-6);
    smoke.Stop();
    EXPECT_FALSE(smoke.isPlaying);
    // A copy of an effect template plays as it appears, from its own start.
    auto copy = Instantiate(Obj("Hit"));
    // The original is 1 s into its run when it is copied. The copy's Awake clears that state and
    // OnEnable starts a new run, so its time is 0 while the duration, a plain field, carries over.
    auto& fx = *copy->GetComponent<ParticleSystem>();
    EXPECT_TRUE(fx.isPlaying);
    EXPECT_EQ(fx.time, 0);
    EXPECT_FLOAT_EQ(fx.duration, 1.5f);
    // The copy lasts its own full 90 frames, counted from when it was made.
    Frames(89);
    EXPECT_TRUE(fx.isPlaying);
    Frames(1);
    EXPECT_FALSE(fx.isPlaying);
    // One that does not play on its own stays still, whatever its original was doing.
    idle.Play();
    auto& still = *Instantiate(Obj("Idle"))->GetComponent<ParticleSystem>();
    EXPECT_FALSE(still.isPlaying);
}

}  // namespace
}  // namespace bb
