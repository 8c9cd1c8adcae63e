// The animation showcase puts both animation components in a scene file with every field a
// designer sets; the validator must take it as it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/json.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using AnimShowcaseTest = test::EngineTest;
using test::FixtureDir;

TEST_F(AnimShowcaseTest, TheValidatorTakesEveryComponentWithEveryFieldAndItRuns) {
    const std::string dir = FixtureDir() + "/media/scenes/anim";
    test::ExpectCleanFolder(dir, FixtureDir() + "/media");
    test::ExpectEveryFieldShown(dir + "/AnimationShowcase.json", {"Animator", "Animation"});

    Json j;
    LoadIssue issue;
    ASSERT_TRUE(ReadJsonFile(dir + "/AnimationShowcase.json", FileLimits{}, j, issue));
    // The teacher answers its trigger and the flag waves.
    Load(j.dump());
    auto& teacher = Get<Animator>("Teacher");
    teacher.SetTrigger("talk");
    Frames(1);
    EXPECT_EQ(teacher.GetCurrentStateName(), "Talk");
    EXPECT_TRUE(Get<Animation>("Flag").IsPlaying("wave"));
}

}  // namespace
}  // namespace bb
