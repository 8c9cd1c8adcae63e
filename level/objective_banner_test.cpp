// A new objective is announced on the banner for a while; the first one, and a banner taken over
// by something else, are left alone.
#include "level/objective_banner.h"

#include <gtest/gtest.h>

#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class ObjectiveBannerTest : public EngineTest {};

TEST_F(ObjectiveBannerTest, AnnouncesEachNewObjectiveForAWhile) {
    Load(R"({ "scene": "B", "objects": [
      { "id": "list", "name": "List", "components": [ { "type": "Dropdown", "fields": {
          "options": ["Walk to the red tower", "Smash the crate"] } } ] },
      { "id": "banner", "name": "Banner", "components": [ { "type": "Text" },
        { "type": "ObjectiveBanner", "fields": { "list": { "ref": "list", "component": "Dropdown" },
          "banner": { "ref": "banner", "component": "Text" }, "seconds": 2 } } ] } ] })");
    Text& banner = Get<Text>("Banner");
    Frames(10);
    EXPECT_EQ(banner.text, "") << "the first objective is the mission panel's";
    Get<Dropdown>("List").SetValue(1);
    Frames(1);
    EXPECT_EQ(banner.text, "New objective: Smash the crate");
    Seconds(2.1);
    EXPECT_EQ(banner.text, "");

    Get<Dropdown>("List").SetValue(0);
    Frames(1);
    banner.text = "Gold found!";  // a smash spoke since
    Seconds(2.1);
    EXPECT_EQ(banner.text, "Gold found!");
}

}  // namespace
}  // namespace bb::test
