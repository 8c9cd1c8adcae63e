// The level content switch: the group of the chosen level, and only it, comes on.
#include "level/lvl.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/store/settings_store.h"
#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class LevelContent : public EngineTest {
  protected:
    void Build(bool useMyKey, int key) {
        std::string groups, refs;
        for (int n = 1; n <= 4; ++n) {
            groups += std::string(n > 1 ? "," : "") + R"({ "id": "g)" + std::to_string(n) +
                      R"(", "name": "Group)" + std::to_string(n) + R"(", "active": false })";
            refs += std::string(n > 1 ? "," : "") + R"({ "ref": "g)" + std::to_string(n) + R"(" })";
        }
        Load(R"({ "scene": "1", "objects": [
          { "name": "Levels", "components": [ { "type": "lvl", "fields": { "lvls": [)" +
             refs + R"(], "UseMyKey": )" + (useMyKey ? "true" : "false") + R"(, "key": )" +
             std::to_string(key) + R"( } } ],
            "children": [)" +
             groups + R"(] } ] })");
    }
    std::vector<int> Active() {
        std::vector<int> out;
        for (int n = 1; n <= 4; ++n)
            if (Obj("Levels/Group" + std::to_string(n)).activeSelf()) out.push_back(n);
        return out;
    }
};

TEST_F(LevelContent, SwitchesOnTheGroupOfTheChosenLevel) {
    struct Case {
        std::optional<int> stored;
        bool useMyKey;
        int key;
        std::vector<int> active;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {3, false, 0, {3}, {"Group3"}},
        {1, false, 0, {1}, {"Group1"}},
        {4, false, 0, {4}, {"Group4"}},
        {5, true, 1, {1}, {}},  // the editor's key wins, whatever is stored
        {std::nullopt, true, 2, {2}, {}},
        // Levels this scene does not hold leave the content hidden and lead back to the level
        // selection.
        {std::nullopt, false, 0, {}, {"Level 0 has no content; back to the level selection"}},
        {5, false, 0, {}, {"Level 5 has no content; back to the level selection"}},
        {-1, false, 0, {}, {"Level -1 has no content; back to the level selection"}},
        {2, true, 0, {}, {}},
        {2, true, 9, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + (c.stored ? std::to_string(*c.stored) : std::string("none")) +
                     (c.useMyKey ? ", own key " + std::to_string(c.key) : std::string()));
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("key", *c.stored);
        Debug::Clear();
        Build(c.useMyKey, c.key);
        EXPECT_EQ(Active(), c.active) << "before the first frame: when the scene is made";
        // The fixture's folder has no level selection to go to; that the load was asked for
        // is what counts here.
        auto said = Debug::Texts();
        std::erase_if(said, [](const std::string& l) { return l.starts_with("Scene '"); });
        EXPECT_EQ(said, c.log);
        if (!c.log.empty() && c.log.front().starts_with("Level ")) {
            EXPECT_TRUE(
                Debug::Contains("Scene 'levelselecion' couldn't be loaded because it is "
                                "not in " +
                                FixtureDir() + "/scenes"));
        }
    }
}

}  // namespace
}  // namespace bb::test
