// The render showcase puts every render component in a scene file with every field a designer
// sets; the validator must take it as it is and reject a misspelt field by its path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "platform/core/json.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using test::FixtureDir;

TEST(RenderShowcaseTest, TheValidatorTakesEveryComponentWithEveryField) {
    test::ExpectCleanFolder(FixtureDir() + "/media/scenes/render", FixtureDir() + "/media");
    test::ExpectEveryFieldShown(FixtureDir() + "/media/scenes/render/RenderShowcase.json",
                                {"Camera", "Light", "MeshRenderer", "ParticleSystem"});
}

TEST(RenderShowcaseTest, AMisspeltFieldIsRejectedWithItsPath) {
    std::ostringstream out;
    EXPECT_EQ(ValidateScenes(FixtureDir() + "/media/misspelt", FixtureDir() + "/media", out), 1);
    EXPECT_THAT(out.str(),
                ::testing::HasSubstr("Misspelt.json: objects[0].components[0].fields.fieldOfVeiw: "
                                     "error: unknown field \"fieldOfVeiw\" of "
                                     "Camera (expected one of: enabled, depth, fieldOfView, "
                                     "nearClipPlane, farClipPlane, clearColor, isMain)"));
}

class RenderShowcaseRun : public test::EngineTest {
  protected:
    RenderShowcaseRun() {
        scenes.reset();
        scenes = std::make_unique<SceneManager>(*engine, FixtureDir() + "/media", true);
    }
    // The showcase sits in a folder of its own, so it is built from its file, not by name.
    bool Run(const std::string& file) {
        Json j;
        LoadIssue issue;
        if (!ReadJsonFile(FixtureDir() + "/media/scenes/" + file, FileLimits{}, j, issue))
            return false;
        SceneBuilder b(file, SceneManager::Templates());
        auto scene = b.BuildScene(j);
        if (!scene) return false;
        engine->ReplaceScene(std::move(scene));
        return true;
    }
};

TEST_F(RenderShowcaseRun, ItLoadsAndRuns) {
    ASSERT_TRUE(Run("render/RenderShowcase.json"));
    EXPECT_EQ(Camera::main(), &Get<Camera>("PlayerCamera"));
    EXPECT_EQ(Get<MeshRenderer>("Wall").sharedMaterial, Get<MeshRenderer>("Wall2").sharedMaterial);
    EXPECT_EQ(Get<MeshRenderer>("SkyHolder").sharedMaterial->name(), "Night sky");
    Obj("EventCamera").SetActive(true);
    EXPECT_EQ(Camera::main(), &Get<Camera>("EventCamera"));
    EXPECT_TRUE(Get<ParticleSystem>("HitEffect").isPlaying);
    Frames(90);
    EXPECT_FALSE(Get<ParticleSystem>("HitEffect").isPlaying);
}

}  // namespace
}  // namespace bb
