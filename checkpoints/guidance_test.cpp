// The guidance arrow and the chain members that are not checkpoints: the waypoint and marker
// hand-over, and the transporter's jump behind the fade.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "checkpoints/arrow_pointer.h"
#include "checkpoints/check_point_system.h"
#include "checkpoints/objective_complete.h"
#include "checkpoints/simple_checkpoint.h"
#include "checkpoints/transponder.h"
#include "level/level_test_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class GuidanceTest : public LevelTest {
  protected:
    void SetUp() override {
        Open();
        Play();
        Debug::Clear();
    }
};

// The arrow follows the chain: it faces the armed checkpoint, then whichever member the monster
// must reach next once handed over, a transporter as much as a checkpoint.
TEST_F(GuidanceTest, ArrowFacesEachMemberToReach) {
    for (bool transporter : {false, true}) {
        SCOPED_TRACE(transporter ? "transporter" : "checkpoint");
        auto chain = GameObject::Create("Chain");
        const Vector3 at[] = {{10, 0, 0}, {0, 0, 10}};
        std::vector<Ref<GameObject>> members;
        for (int i = 0; i < 2; ++i) {
            auto g = GameObject::Create("M" + std::to_string(i + 1), &chain->transform());
            g->transform().SetPosition(at[i]);
            g->SetActive(false);
            if (i == 1 && transporter) {
                g->AddComponent<Transponder>();
            } else {
                auto& cp = g->AddComponent<CheckPointSystem>();
                cp.AutoAction = true;
                cp.checkPointType = CheckPoint::waiting;
            }
            members.emplace_back(g);
        }
        members[0]->SetActive(true);
        auto arrow = GameObject::Create("Arrow");
        arrow->AddComponent<ArrowPointer>();
        Frames(1);
        Vector3 f = arrow->transform().forward();
        EXPECT_NEAR(f.x, 1, 1e-3);
        EXPECT_NEAR(f.z, 0, 1e-3);

        members[0]->GetComponent<CheckPointSystem>()->OnTriggerEnter(
            Get<CharacterController>("Monster"));
        Frames(3);
        ASSERT_FALSE(members[0]);
        f = arrow->transform().forward();
        EXPECT_NEAR(f.x, 0, 1e-3);
        EXPECT_NEAR(f.z, 1, 1e-3);

        // With nothing left to reach the arrow keeps its last direction.
        Destroy(*chain);
        Frames(2);
        f = arrow->transform().forward();
        EXPECT_NEAR(f.z, 1, 1e-3);
        Destroy(*arrow);
        Frames(1);
    }
}

struct HandOverCase {
    const char* name;
    bool marker;  // an ObjectiveComplete, else a SimpleCheckpoint
    int members;  // members in the chain, this one first
};

class HandOverTest : public GuidanceTest, public ::testing::WithParamInterface<HandOverCase> {};

// A waypoint or marker wakes the next member and goes; the last of a chain stays armed. A body
// passing the volume never advances it.
TEST_P(HandOverTest, NextMemberWakesOrTheLastStays) {
    const HandOverCase& c = GetParam();
    auto chain = GameObject::Create("Chain");
    std::vector<Ref<GameObject>> members;
    std::function<void()> next;
    for (int i = 0; i < c.members; ++i) {
        auto g = GameObject::Create("M" + std::to_string(i), &chain->transform());
        g->SetActive(i == 0);
        g->AddComponent<BoxCollider>().isTrigger = true;
        if (i == 0 && c.marker) {
            auto* m = &g->AddComponent<ObjectiveComplete>();
            next = [m] { m->ActivateNext(); };
        } else if (i == 0) {
            auto* s = &g->AddComponent<SimpleCheckpoint>();
            next = [s] { s->ActivateNext(); };
        }
        members.push_back(g);
    }
    Frames(1);
    auto& body = Get<CharacterController>("Monster");
    if (c.marker)
        members[0]->GetComponent<ObjectiveComplete>()->OnTriggerEnter(body);
    else
        members[0]->GetComponent<SimpleCheckpoint>()->OnTriggerEnter(body);
    Frames(1);
    ASSERT_TRUE(members[0]);

    next();
    Frames(1);
    if (c.members >= 2) {
        EXPECT_FALSE(members[0]);
        EXPECT_TRUE(members[1]->activeSelf());
        EXPECT_EQ(chain->transform().childCount(), c.members - 1);
    } else {
        ASSERT_TRUE(members[0]);
        EXPECT_TRUE(members[0]->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Members, HandOverTest,
                         ::testing::Values(HandOverCase{"WaypointWithNext", false, 3},
                                           HandOverCase{"WaypointLast", false, 1},
                                           HandOverCase{"MarkerWithNext", true, 2},
                                           HandOverCase{"MarkerLast", true, 1}),
                         [](const ::testing::TestParamInfo<HandOverCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace bb::test
