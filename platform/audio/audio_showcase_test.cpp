// The audio showcase puts sources in a scene file with every field a designer sets; the
// validator must take it as it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/audio/audio_source.h"
#include "platform/core/json.h"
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
    test::ExpectCleanFolder(dir, FixtureDir() + "/media");
    test::ExpectEveryFieldShown(dir + "/AudioShowcase.json", {"AudioSource"});

    Json j;
    LoadIssue issue;
    ASSERT_TRUE(ReadJsonFile(dir + "/AudioShowcase.json", FileLimits{}, j, issue));
    Load(j.dump());
    EXPECT_TRUE(Get<AudioSource>("MusicManager").isPlaying);  // playOnAwake
    EXPECT_DOUBLE_EQ(Get<AudioSource>("MusicManager").clip.length, 1.5);
    EXPECT_FALSE(Get<AudioSource>("SoundManager").isPlaying);
    EXPECT_FLOAT_EQ(Get<AudioSource>("SoundManager").volume(), 0.8f);
}

}  // namespace
}  // namespace bb
