// Models from glTF files: what the loader reads from a small rig, how its clips pose it, what a
// broken file says, and an animator's states playing the clips with a cross-fade.
#include "platform/render/model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/anim/animator.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// tools/make_models.py writes it: a 0.5 m box on joint "base", a 0.4 m one on joint "top" 1 m
// above; "wave" turns "top" 0, 90, 0 degrees about z at 0, 1 and 2 s; "lift" raises "base" 1 m
// over 0.5 s.
std::string Rig() {
    return test::FixtureDir() + "/models/rig.glb";
}

// Where the palette puts a point of the rest pose.
Vector3 Posed(const std::vector<glm::mat4>& palette, int entry, Vector3 p) {
    return Vector3(palette[static_cast<size_t>(entry)] * glm::vec4(p, 1));
}

void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST(ModelTest, ReadsTheRigsMeshJointsAndClips) {
    std::string error;
    auto m = Model::Load(Rig(), error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->vertexCount(), 48u);  // two boxes of 24
    EXPECT_EQ(m->jointCount, 2);
    EXPECT_EQ(m->nodes[static_cast<size_t>(m->paletteNodes[1])].name, "top");
    std::vector<std::pair<std::string, float>> clips;
    for (auto& c : m->clips) clips.emplace_back(c.name, c.length);
    EXPECT_THAT(clips, ElementsAre(std::pair<std::string, float>{"wave", 2.0f},
                                   std::pair<std::string, float>{"lift", 0.5f}));
    ExpectNear(m->boundsMin, {-0.25f, 0, -0.25f});
    ExpectNear(m->boundsMax, {0.25f, 2, 0.25f});
}

TEST(ModelTest, ClipsSampledAtKnownTimesGiveKnownPoses) {
    std::string error;
    auto m = Model::Load(Rig(), error);
    ASSERT_TRUE(m) << error;
    const int top = m->FindNode("top"), base = m->FindNode("base");
    struct Case {
        const char* clip;
        double time;
        bool loop;
        Vector3 topEuler;  // engine degrees: the file's +z turn reads as -z once mirrored
        float baseHeight;
        Vector3 topOfRig;  // where the rest pose's (0, 2, 0) goes
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"wave", 0.5, false, {0, 0, -45}, 0, {h, 1 + h, 0}},
        {"wave", 1.0, false, {0, 0, -90}, 0, {1, 1, 0}},
        {"wave", 2.5, true, {0, 0, -45}, 0, {h, 1 + h, 0}},  // looped back to 0.5
        {"wave", 2.5, false, {0, 0, 0}, 0, {0, 2, 0}},       // held at its end
        {"lift", 0.25, false, {0, 0, 0}, 0.5f, {0, 2.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " at " + std::to_string(c.time));
        auto pose = m->RestPose();
        m->Sample(m->FindClip(c.clip), c.time, c.loop, pose);
        const Quaternion want = math::Euler(c.topEuler);
        EXPECT_NEAR(std::fabs(glm::dot(pose[static_cast<size_t>(top)].rotation, want)), 1, 1e-5f);
        EXPECT_NEAR(pose[static_cast<size_t>(base)].position.y, c.baseHeight, 1e-5f);
        std::vector<glm::mat4> world, palette;
        m->WorldMatrices(pose, world);
        m->Palette(world, palette);
        ExpectNear(Posed(palette, 1, {0, 2, 0}), c.topOfRig);
    }
}

TEST(ModelTest, ABrokenFileIsRefusedNamingTheFile) {
    test::TempDir dir;
    std::string rig;
    {
        std::ifstream f(Rig(), std::ios::binary);
        rig.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty.glb", ""},
        {"text.glb", "not a model"},
        {"cut.glb", rig.substr(0, rig.size() / 2)},
    };
    for (const Case& c : cases) {
        const std::string file = (dir / c.name).string();
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(Model::Load(file, error)) << c.name;
        EXPECT_THAT(error, HasSubstr(c.name));
    }
    std::string error;
    EXPECT_FALSE(Model::Load((dir / "missing.glb").string(), error));
    EXPECT_THAT(error, HasSubstr("missing.glb"));
}

class ModelSceneTest : public test::EngineTest {};

const char* kRigScene = R"({ "scene": "t", "objects": [
  { "id": "rig", "name": "Rig", "components": [
    { "type": "Animator", "fields": { "controller": {
      "parameters": [ { "name": "up", "type": "trigger" } ],
      "layers": [ { "name": "Base Layer", "states": [
        { "name": "Wave", "clip": "wave", "length": 2, "loop": true },
        { "name": "Lift", "clip": "lift", "length": 0.5 } ],
        "transitions": [ { "from": "Wave", "to": "Lift", "conditions": [ { "parameter": "up" } ],
                           "duration": 0.5 } ] } ] } } },
    { "type": "SkinnedMeshRenderer", "fields": { "model": { "asset": "models/rig.glb" } } } ] } ] })";

TEST_F(ModelSceneTest, TheAnimatorsStatesPlayTheirClipsAndCrossFade) {
    Load(kRigScene);
    auto& r = Get<SkinnedMeshRenderer>("Rig");
    Seconds(1.0);  // "wave" at its peak
    ExpectNear(Posed(r.palette(), 1, {0, 2, 0}), {1, 1, 0});
    Get<Animator>("Rig").SetTrigger("up");
    Frames(1);      // the fade starts here
    Seconds(0.25);  // half-way: the arm half back from 90 degrees, the rig half of "lift" up
    const Vector3 p = Posed(r.palette(), 0, {0, 0, 0});
    EXPECT_NEAR(p.y, 0.25f, 0.03f);
    Seconds(0.5);  // the fade is over: all "lift", held at its end
    ExpectNear(Posed(r.palette(), 1, {0, 2, 0}), {0, 3, 0});
}

TEST_F(ModelSceneTest, AMissingOrBrokenModelFileIsALoadErrorNamingTheField) {
    std::string scene = kRigScene;
    scene.replace(scene.find("models/rig.glb"), 14, "models/none.glb");
    EXPECT_THAT(LoadErrors(scene), HasSubstr("components[1].fields.model"));
    EXPECT_THAT(LoadErrors(scene), HasSubstr("none.glb"));
}

TEST(ModelTest, TheClipsStatesNameButTheModelLacksAreListed) {
    std::string error;
    auto m = Model::Load(Rig(), error);
    ASSERT_TRUE(m) << error;
    Animator a;
    a.controller = AnimatorController::FromJson(Json::parse(R"({ "layers": [ { "name": "L",
      "states": [ { "name": "A", "clip": "wave" }, { "name": "B", "clip": "jump" },
                  { "name": "C" }, { "name": "D", "clip": "jump" } ] } ] })"));
    EXPECT_THAT(SkinnedMeshRenderer::MissingClips(*m, a), ElementsAre("jump"));
}

TEST(ModelTest, TheValidatorNamesAClipAStatePlaysThatTheModelLacks) {
    test::TempDir dir;
    std::string scene = kRigScene;
    scene.replace(scene.find("\"clip\": \"lift\""), 14, "\"clip\": \"jump\"");
    std::ofstream(dir / "t.json") << scene;
    std::ostringstream out;
    EXPECT_EQ(ValidateScenes(dir.str(), test::FixtureDir(), out), 1);
    EXPECT_THAT(out.str(), HasSubstr("'Rig': error: the animator's states play the clip \"jump\""));
}

}  // namespace
}  // namespace bb
