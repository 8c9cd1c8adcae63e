// Models from glTF files: what the loader reads from a small rig, how its clips pose it, what a
// broken file says, and an animator's states playing the clips with a cross-fade.
#include "platform/render/model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/anim/animator.h"
#include "platform/core/json.h"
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
    // The fourth component is 1 so that the matrix's translation moves the point as well as its
    // rotation and scale.
    return Vector3(palette[static_cast<size_t>(entry)] * glm::vec4(p, 1));
}

// Each axis is checked without stopping, so a failure shows which of the three are off, and a
// caller in a loop still gets to its later cases.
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
    // The pose tests below rely on this order: they use palette entry 1 as "top" and entry 0 as
    // "base".
    EXPECT_EQ(m->nodes[static_cast<size_t>(m->paletteNodes[1])].name, "top");
    std::vector<std::pair<std::string, float>> clips;
    for (auto& c : m->clips) clips.emplace_back(c.name, c.length);
    EXPECT_THAT(clips, ElementsAre(std::pair<std::string, float>{"wave", 2.0f},
                                   std::pair<std::string, float>{"lift", 0.5f}));
    // The wider box is 0.5 m across and centred on the axis, so x and z reach 0.25 either way,
    // while the height is that of both boxes in the rest pose.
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
    // The sine and cosine of 45 degrees, about 0.707. The point (0, 2, 0) sits 1 m above the "top"
    // joint at (0, 1, 0), so a turn of -45 degrees takes it to (0 + h, 1 + h, 0), and one of -90
    // degrees to (1, 1, 0).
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
        // Sample writes just what the clip animates, so each case starts from a fresh rest pose;
        // otherwise the turn left by "wave" would still be there when "lift" is sampled.
        auto pose = m->RestPose();
        m->Sample(m->FindClip(c.clip), c.time, c.loop, pose);
        const Quaternion want = math::Euler(c.topEuler);
        // A quaternion and its negative are the same rotation, so the dot product of two equal
        // turns may be 1 or -1; the absolute value accepts both.
        EXPECT_NEAR(std::fabs(glm::dot(pose[static_cast<size_t>(top)].rotation, want)), 1, 1e-5f);
        EXPECT_NEAR(pose[static_cast<size_t>(base)].position.y, c.baseHeight, 1e-5f);
        std::vector<glm::mat4> world, palette;
        // The order matters: Palette takes the world matrices, which are worked out from the local
        // pose.
        m->WorldMatrices(pose, world);
        m->Palette(world, palette);
        ExpectNear(Posed(palette, 1, {0, 2, 0}), c.topOfRig);
    }
}

TEST(ModelTest, ABrokenFileIsRefusedNamingTheFile) {
    test::TempDir dir;
    std::string rig;
    {
        // Read as binary, since newline translation on some platforms would change the bytes and
        // shift what follows them.
        std::ifstream f(Rig(), std::ios::binary);
        rig.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Nothing at all, bytes that are no glTF, and a real model that stops half-way, so that its
    // start is right but its data runs out.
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
    // Nothing was written under this name, so here the file cannot even be opened.
    std::string error;
    EXPECT_FALSE(Model::Load((dir / "missing.glb").string(), error));
    EXPECT_THAT(error, HasSubstr("missing.glb"));
}

// The game's people and the monster carry a coarser body for a crowd seen from afar and for
// the sun's map: on the same palette, so a pose moves both alike, and with each vertex on one
// joint, which the window draws without blending four.
TEST(ModelTest, ThePeopleHaveACoarserBodyOnTheSamePalette) {
    for (const char* name : {"pedestrian", "child", "chief", "teacher", "enemy", "monster"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto m = Model::Load(std::string(BB_SOURCE_DIR) + "/assets/models/" + name + ".glb", error);
        ASSERT_TRUE(m) << error;
        ASSERT_FALSE(m->farBatches.empty());
        size_t far = 0;
        for (const ModelBatch& b : m->farBatches) {
            far += b.vertexCount();
            EXPECT_TRUE(b.oneJoint);
            // The joints start at float 12 of a vertex, after 3 + 3 + 2 + 4 floats of position,
            // normal, uv and colour. With one joint a vertex the first index is the one that
            // counts, and it has to be below jointCount to be a skin joint and not a node added
            // for rigid parts.
            for (size_t i = 0; i < b.vertexCount(); ++i)
                ASSERT_LT(b.vertices[i * ModelBatch::kStride + 12], m->jointCount);
        }
        EXPECT_LT(far * 2, m->vertexCount());
        EXPECT_TRUE(m->batches[0].oneJoint);
        // Addresses are compared because BatchesAt returns a reference to one of the two lists.
        // The shares lie on both sides of farCoverage: with the default of 0.1, 0.5 gets the full
        // body and 0.05 the coarser one.
        EXPECT_EQ(&m->BatchesAt(0.5f), &m->batches);
        EXPECT_EQ(&m->BatchesAt(0.05f), &m->farBatches);
        EXPECT_EQ(&m->BatchesAt(0), &m->farBatches);
    }
    std::string error;
    auto rig = Model::Load(Rig(), error);
    ASSERT_TRUE(rig) << error;
    EXPECT_TRUE(rig->farBatches.empty());
    // With no coarser body, even a share of 0, which is below the limit, has to give the full one.
    EXPECT_EQ(&rig->BatchesAt(0), &rig->batches);
}

// The rig with its JSON changed by `edit`, as a .glb under `dir`.
std::string EditedRig(const test::TempDir& dir, const std::function<void(Json&)>& edit) {
    std::ifstream f(Rig(), std::ios::binary);
    std::string glb(std::istreambuf_iterator<char>(f), {});
    uint32_t jsonLength = 0;
    // The JSON chunk's length stands right after the 12-byte file header, and its text starts at
    // byte 20, after the chunk's own 8-byte header. Copying the bytes avoids reading an integer
    // through a char pointer.
    std::memcpy(&jsonLength, glb.data() + 12, 4);
    Json g = Json::parse(glb.substr(20, jsonLength));
    edit(g);
    // Chunks in a .glb are multiples of 4 bytes long, and JSON is padded with spaces, which a
    // parser skips: 101 bytes of text become 104.
    std::string js = g.dump();
    while (js.size() % 4) js += ' ';
    // What follows the JSON is carried over unchanged, with its own chunk header, so only the
    // JSON's length and the file's total have to be written anew.
    const std::string bin = glb.substr(20 + jsonLength);
    std::string out(12, '\0');
    // The total counts the file header and the JSON chunk's header too: 104 bytes of JSON and 60
    // after it make 12 + 8 + 104 + 60 = 184.
    const uint32_t head[3] = {0x46546C67, 2,
                              static_cast<uint32_t>(12 + 8 + js.size() + bin.size())};
    std::memcpy(out.data(), head, 12);
    const uint32_t chunk[2] = {static_cast<uint32_t>(js.size()), 0x4E4F534A};
    out.append(reinterpret_cast<const char*>(chunk), 8).append(js).append(bin);
    const std::string file = (dir / "edited.glb").string();
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // caller loads it.
    std::ofstream(file, std::ios::binary) << out;
    return file;
}

TEST(ModelTest, ACoarserBodyThatIsMissingOrOtherwiseSkinnedIsRefused) {
    test::TempDir dir;
    // The return type is spelt out as a reference so that edits land in g itself; a deduced one
    // would return a copy and the edits would be lost.
    const auto skinnedNode = [](Json& g) -> Json& {
        for (Json& n : g["nodes"])
            if (n.contains("skin")) return n;
        return g["nodes"][0];
    };
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        // Part of the expected message, or null when the edited file must load.
        const char* error;
    };
    const Case cases[] = {
        {"a node past the last",
         [&](Json& g) { skinnedNode(g)["extensions"]["MSFT_lod"]["ids"] = {99}; },
         "names a missing coarser node"},
        {"a node without a skin",
         [&](Json& g) {
             // A copy of the skinned node that differs in lacking its skin and in its name, which
             // lets the test look for "bare" in the message.
             Json far = skinnedNode(g);
             far.erase("skin");
             far["name"] = "bare";
             g["nodes"].push_back(far);
             // The node is looked up again because push_back may move the array's elements. The
             // new node is the last, so with four nodes its index is 3.
             skinnedNode(g)["extensions"]["MSFT_lod"]["ids"] = {g["nodes"].size() - 1};
         },
         "coarser node \"bare\" is not skinned"},
        {"the body itself, drawn at a fifth",
         [&](Json& g) {
             Json& body = skinnedNode(g);
             // Finds the index of the same node that skinnedNode returns, the first with a skin,
             // so the body becomes its own coarser version and both lists must have equal vertex
             // counts.
             int self = 0;
             while (!g["nodes"][static_cast<size_t>(self)].contains("skin")) ++self;
             body["extensions"]["MSFT_lod"]["ids"] = {self};
             // Differs from the default farCoverage of 0.1, so the check below can tell that the
             // value was read from the file.
             body["extras"]["MSFT_screencoverage"] = {0.2};
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto m = Model::Load(EditedRig(dir, c.edit), error);
        if (c.error) {
            EXPECT_FALSE(m);
            EXPECT_THAT(error, HasSubstr(c.error));
            EXPECT_THAT(error, HasSubstr("edited.glb"));
        } else {
            ASSERT_TRUE(m) << error;
            EXPECT_EQ(m->farBatches[0].vertexCount(), m->batches[0].vertexCount());
            EXPECT_FLOAT_EQ(m->farCoverage, 0.2f);
        }
    }
}

class ModelSceneTest : public test::EngineTest {};

// Tests below swap the model's path and the "lift" clip by searching for their exact text, so keep
// that spelling and spacing when editing the scene.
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
    // Entry 0 follows "base", which "wave" leaves at 0. At 0.25 s "lift" has raised it 0.5 m and
    // the fade's weight is 0.25 / 0.5 = 0.5, which gives 0.25 m. Weight and height grow together,
    // so the point is rising at about 2 m/s here, and the wider tolerance allows for about 0.015 s
    // of frame timing.
    const Vector3 p = Posed(r.palette(), 0, {0, 0, 0});
    EXPECT_NEAR(p.y, 0.25f, 0.03f);
    Seconds(0.5);  // the fade is over: all "lift", held at its end
    // "lift" adds its 1 m to the rest height of 2, and x back at 0 shows that nothing of the turn
    // from "wave" remains.
    ExpectNear(Posed(r.palette(), 1, {0, 2, 0}), {0, 3, 0});
}

TEST_F(ModelSceneTest, AMissingOrBrokenModelFileIsALoadErrorNamingTheField) {
    std::string scene = kRigScene;
    // 14 is the length of the old path; the new one may be longer, as replace makes room for it.
    scene.replace(scene.find("models/rig.glb"), 14, "models/none.glb");
    // Components count from 0: the Animator is 0 and the renderer, which holds the model, is 1.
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
    // "jump" is listed once though two states play it, "wave" is left out because the model has
    // it, and state C, which names no clip, adds nothing.
    EXPECT_THAT(SkinnedMeshRenderer::MissingClips(*m, a), ElementsAre("jump"));
}

TEST(ModelTest, TheValidatorNamesAClipAStatePlaysThatTheModelLacks) {
    test::TempDir dir;
    std::string scene = kRigScene;
    // The search includes the "clip" key, so the state keeps its name "Lift" and only the clip it
    // plays changes.
    scene.replace(scene.find("\"clip\": \"lift\""), 14, "\"clip\": \"jump\"");
    std::ofstream(dir / "t.json") << scene;
    std::ostringstream out;
    // The scene comes from the temporary folder but its model from the fixtures, so the rig itself
    // loads and the clip is what is reported.
    EXPECT_EQ(ValidateScenes(dir.str(), test::FixtureDir(), out), 1);
    EXPECT_THAT(out.str(), HasSubstr("'Rig': error: the animator's states play the clip \"jump\""));
}

}  // namespace
}  // namespace bb
