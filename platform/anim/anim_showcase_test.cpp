// The animation showcase puts both animation components in a scene file with every field a
// designer sets; the validator must take it as it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using AnimShowcaseTest = test::EngineTest;
using test::FixtureDir;

TEST_F(AnimShowcaseTest, TheValidatorTakesEveryComponentWithEveryFieldAndItRuns) {
    const std::string dir = FixtureDir() + "/media/scenes/anim";
    std::ostringstream out;
    EXPECT_EQ(ValidateScenes(dir, FixtureDir() + "/media", out), 0);
    EXPECT_THAT(out.str(), ::testing::EndsWith("1 scene files, 0 errors, 0 warnings\n"))
        << out.str();

    Json j;
    LoadIssue issue;
    ASSERT_TRUE(ReadJsonFile(dir + "/AnimationShowcase.json", FileLimits{}, j, issue));
    std::map<std::string, std::set<std::string>> used;
    for (auto& o : j["objects"])
        for (auto& c : o["components"])
            for (auto& [k, v] : c["fields"].items()) used[c["type"].get<std::string>()].insert(k);
    for (const char* name : {"Animator", "Animation"})
        Registry::Find(name)->ForEachField([&](const TypeInfo&, const FieldInfo& f) {
            if (f.runtime) return;
            EXPECT_TRUE(used[name].count(f.name))
                << name << "." << f.name << " is not in the showcase";
        });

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
