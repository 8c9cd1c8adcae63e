// The objective list and the answers it gives about objectives that are not there.
#include "level/objective_manager.h"

#include <gtest/gtest.h>

#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class ObjectiveManagerTest : public EngineTest {
  protected:
    ObjectiveManager& Build() {
        Load(R"({ "scene": "T", "objects": [ { "name": "LM", "components": [
          { "type": "ObjectiveManager", "fields": { "objectives": [
            { "ObjectiveName": "Reach", "ObjectiveDescription": "Reach the park", "ObjectiveTime": 90, "ObjectiveStatus": false },
            { "ObjectiveName": "", "ObjectiveDescription": "", "ObjectiveTime": 0 },
            { "ObjectiveName": "Smash", "ObjectiveDescription": "Smash five cars", "ObjectiveTime": -5 } ] } } ] } ] })");
        return Get<ObjectiveManager>("LM");
    }
};

// A missing record (past the end, or a negative index), an unset name or description and a time
// of 0 or less each give the empty text or 0 and one "No Objective Found".
TEST_F(ObjectiveManagerTest, MissingObjectivesGiveEmptyAnswers) {
    ObjectiveManager& om = Build();
    EXPECT_EQ(om.getObjectivesCount(), 3);
    struct Case {
        int index;
        const char* name;
        const char* description;
        float time;
        size_t notFound;  // lines for the three questions together
    };
    const Case cases[] = {
        {0, "Reach", "Reach the park", 90, 0},
        {1, "", "", 0, 3},
        {2, "Smash", "Smash five cars", 0, 1},
        {3, "", "", 0, 3},
        {-1, "", "", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Debug::Clear();
        EXPECT_EQ(om.getObjectiveName(c.index), c.name);
        EXPECT_EQ(om.getObjectiveDescription(c.index), c.description);
        EXPECT_FLOAT_EQ(om.getObjectiveTime(c.index), c.time);
        EXPECT_EQ(Debug::Count("No Objective Found"), c.notFound);
        EXPECT_EQ(Debug::Texts().size(), c.notFound);
    }
}

TEST_F(ObjectiveManagerTest, SetObjectiveRewritesARecordButNotItsStatus) {
    ObjectiveManager& om = Build();
    om.objectives[0].ObjectiveStatus = true;
    om.setObjective(0, "Find", "Find the car", 30);
    EXPECT_EQ(om.getObjectiveName(0), "Find");
    EXPECT_EQ(om.getObjectiveDescription(0), "Find the car");
    EXPECT_FLOAT_EQ(om.getObjectiveTime(0), 30);
    EXPECT_TRUE(om.objectives[0].ObjectiveStatus);
    om.setObjective(7, "Ghost", "Not there", 1);  // no such record: nothing to rewrite
    om.setObjective(-1, "Ghost", "Not there", 1);
    EXPECT_EQ(om.getObjectivesCount(), 3);
}

}  // namespace
}  // namespace bb::test
