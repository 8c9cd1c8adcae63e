// The legacy player: named clips, one at a time, played automatically when switched on.
#include "platform/anim/animation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/testkit.h"

namespace bb {
namespace {

using AnimationTest = test::EngineTest;
using ::testing::ElementsAre;

// Has a single %s, filled by Flag with true or false. Any other percent sign added to this text
// would have to be doubled, since it goes through snprintf as the format.
const char* kFlag = R"({ "scene": "T", "objects": [ { "name": "Flag", "components": [
    { "type": "Animation", "fields": { "playAutomatically": %s, "clips": [
        { "name": "wave", "length": 2, "loop": true }, { "name": "fold", "length": 0.5 } ] } } ] } ] })";

// The result must fit in 512 characters with its ending zero; snprintf would cut a longer scene
// short and leave broken JSON.
std::string Flag(bool automatic) {
    char buf[512];
    std::snprintf(buf, sizeof buf, kFlag, automatic ? "true" : "false");
    return buf;
}

TEST_F(AnimationTest, PlaysItsFirstClipWhenSwitchedOnAndLoopsIt) {
    Load(Flag(true));
    auto& a = Get<Animation>("Flag");
    EXPECT_TRUE(a.IsPlaying("wave"));
    Frames(150);  // 2.5 s of a 2 s loop
    EXPECT_TRUE(a.isPlaying);
    EXPECT_NEAR(a.time, 0.5, 1e-6);

    // With automatic play off, the same clips stay idle after loading.
    Load(Flag(false));
    EXPECT_FALSE(Get<Animation>("Flag").isPlaying);
}

TEST_F(AnimationTest, AClipThatDoesNotLoopEndsAfterItsLength) {
    Load(Flag(false));
    auto& a = Get<Animation>("Flag");
    ASSERT_TRUE(a.Play("fold"));
    EXPECT_TRUE(a.IsPlaying("fold"));
    EXPECT_FALSE(a.IsPlaying("wave"));
    // 29 frames at 60 a second are 0.483 s, just short of the clip's 0.5 s; the 30th reaches it.
    Frames(29);
    EXPECT_TRUE(a.isPlaying);
    Frames(1);
    EXPECT_FALSE(a.isPlaying);
    a.Play("wave");
    a.Stop("fold");  // not the one playing
    EXPECT_TRUE(a.IsPlaying("wave"));
    a.Stop();
    EXPECT_FALSE(a.isPlaying);
    // The history holds starts only: neither call to Stop adds an entry.
    EXPECT_THAT(a.history, ElementsAre("fold", "wave"));
}

TEST_F(AnimationTest, AClipItDoesNotHaveGivesOneWarningLine) {
    Load(Flag(true));
    auto& a = Get<Animation>("Flag");
    Debug::Clear();
    EXPECT_FALSE(a.Play("unfurl"));
    // The repeat must fail as well, yet add nothing to the log.
    EXPECT_FALSE(a.Play("unfurl"));
    EXPECT_THAT(Debug::Texts(), ElementsAre("Animation on 'Flag': clip 'unfurl' does not exist"));
    EXPECT_TRUE(a.IsPlaying("wave"));  // what played goes on
}

}  // namespace
}  // namespace bb
