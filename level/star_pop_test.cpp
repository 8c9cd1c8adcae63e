// Stars on the success popup land one by one and end at their full size, on real time.
#include "level/star_pop.h"

#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class StarPopTest : public EngineTest {};

TEST_F(StarPopTest, StarsGrowInTurnToTheirFullSize) {
    std::string stars;
    for (int i = 0; i < 3; ++i)
        stars += std::string(i ? "," : "") + R"({ "name": "S)" + std::to_string(i) +
                 R"(", "active": false, "components": [ { "type": "RectTransform", "fields": {
                   "sizeDelta": [96, 96] } }, { "type": "StarPop", "fields": { "delay": )" +
                 std::to_string(0.4 * i) + R"( } } ] })";
    Load(R"({ "scene": "P", "objects": [ { "name": "Popup", "components": [ { "type": "Canvas" } ],
               "children": [ )" +
         stars + "] } ] }");
    Time::timeScale = 0;  // a popup may stand over a still game
    for (int i = 0; i < 3; ++i) Obj("Popup/S" + std::to_string(i)).SetActive(true);
    auto size = [&](int i) {
        return Get<RectTransform>("Popup/S" + std::to_string(i)).sizeDelta.x;
    };
    Frames(1);
    EXPECT_LT(size(0), 30);
    EXPECT_EQ(size(1), 0);
    Frames(30);  // half a second
    EXPECT_GT(size(0), 90);
    EXPECT_GT(size(1), 0);
    EXPECT_EQ(size(2), 0);
    Frames(90);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(size(i), 96) << i;
}

}  // namespace
}  // namespace bb::test
