#pragma once
// For the mission components' tests: the small level scene of the level flow's tests with a
// few objects of the test's own added, played from OK on.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "level/level_test_fixture.h"
#include "platform/physics/box_collider.h"

namespace bb::test {

class MissionTest : public LevelTest {
  protected:
    // A collider of the given tag, as a body whose volume touches a trigger.
    Collider& Body(const std::string& tag) {
        GameObject& o = *GameObject::Create("Body " + tag);
        o.SetTag(tag);
        return o.AddComponent<BoxCollider>();
    }
    // Success sequences begun so far: each shows the success advert once.
    static int Successes() { return Count("ShowInterstitial(3)"); }
    static int Failures() { return Count("ShowInterstitial(4)"); }
    static int Count(const std::string& ad) {
        int n = 0;
        for (const std::string& a : Ads()) n += a.rfind(ad, 0) == 0;
        return n;
    }
    bool Success() { return Active("PopCanvas/LevelUpPopup"); }
    bool Failure() { return Active("PopCanvas/LevelFailPopup"); }
};

// An animation controller with the parameters and states the rescue scenes use.
inline const char* kPersonAnim =
    R"({"parameters": [{"name": "push", "type": "bool"}, {"name": "idle", "type": "trigger"}],
        "layers": [{"states": [{"name": "Walk", "loop": true}, {"name": "HumanoidIdle", "loop": true}]}]})";

}  // namespace bb::test
