// The audio showcase puts sources in a scene file with every field a designer sets; the
// validator must take it as it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/audio/audio_source.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using test::FixtureDir;

class AudioShowcaseTest : public test::EngineTest {
  protected:
    AudioShowcaseTest() {
        scenes.reset();
        scenes = std::make_unique<SceneManager>(*engine, FixtureDir() + "/media", true);
    }
};

TEST_F(AudioShowcaseTest, TheValidatorTakesEveryFieldAndItRuns) {
    const std::string dir = FixtureDir() + "/media/scenes/audio";
    std::ostringstream out;
    EXPECT_EQ(ValidateScenes(dir, FixtureDir() + "/media", out), 0);
    EXPECT_THAT(out.str(), ::testing::EndsWith("1 scene files, 0 errors, 0 warnings\n"))
        << out.str();

    Json j;
    LoadIssue issue;
    ASSERT_TRUE(ReadJsonFile(dir + "/AudioShowcase.json", FileLimits{}, j, issue));
    std::set<std::string> used;
    for (auto& o : j["objects"])
        for (auto& c : o["components"])
            for (auto& [k, v] : c["fields"].items()) used.insert(k);
    Registry::Find("AudioSource")->ForEachField([&](const TypeInfo&, const FieldInfo& f) {
        if (f.runtime) return;
        EXPECT_TRUE(used.count(f.name)) << f.name << " is not in the showcase";
    });

    Load(j.dump());
    EXPECT_TRUE(Get<AudioSource>("MusicManager").isPlaying);  // playOnAwake
    EXPECT_DOUBLE_EQ(Get<AudioSource>("MusicManager").clip.length, 1.5);
    EXPECT_FALSE(Get<AudioSource>("SoundManager").isPlaying);
    EXPECT_FLOAT_EQ(Get<AudioSource>("SoundManager").volume(), 0.8f);
}

}  // namespace
}  // namespace bb
