// The monkey on the game's own scenes finds nothing; on small scenes built to be wrong it finds
// what is wrong and fails the run.
#include <gtest/gtest.h>

#include "tests/testkit.h"

namespace bb::app {
namespace {

TEST(Monkey, FindsWhatIsWrongAndNothingElse) {
    struct Case {
        std::string args;
        int code;
        std::string line;  // a line of its report
    };
    const std::string fixtures = std::string(BB_SOURCE_DIR) + "/tests/fixtures/monkey";
    const Case cases[] = {
        // A short run through the game: menu, level selection, loading, levels.
        {"--monkey 1500 --seed 1", 0, "monkey: 0 findings"},
        {"--monkey 20 --seed 2 --assets " + fixtures + " --scene Broken", 1,
         ": MissingReference: the field 'exitpopup' of menu on 'Canvas' is empty (in exit)"},
        {"--monkey 20 --seed 3 --assets " + fixtures + " --scene Stuck", 1,
         "monkey: soft-lock in scene Stuck at t=30.000 f=1800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        test::TempDir dir{"brumbolt-monkey"};
        auto r = test::RunCommand(std::string(BB_BRUMBOLT) + " " + c.args + " --data-dir " +
                                  dir.str() + " 2>&1");
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace bb::app
