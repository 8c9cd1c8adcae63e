// The destruction scenes' small helpers: the braking volumes and the object that removes
// itself after the start.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/rigidbody.h"
#include "tests/testkit.h"

namespace bb::test {
namespace {

using VolumesTest = EngineTest;

// A body of the given tag slides through each volume: the car's drag while it is inside and
// after it has left.
TEST_F(VolumesTest, TheBrakingVolumesHoldTheCarWhileTheRightBodyIsInside) {
    struct Case {
        std::string volume, tag;
        float inside, after;
    } cases[] = {
        {"destroycarcounter", "car", 10, 1},
        {"destroycarcounter", "Player", 0, 0},
        {"destroycurscene", "Player", 100, 1},
        {"destroycurscene", "car", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume + " with " + c.tag);
        const std::string car =
            c.volume == "destroycarcounter"
                ? R"(, "fields": { "car": { "ref": "car", "component": "Rigidbody" } })"
                : "";
        // The volume sits on the car itself, the way a car carries its own brake.
        Load(R"({ "scene": "T", "objects": [
            { "id": "car", "name": "Car", "transform": { "position": [0, 0, 50] }, "components": [
                { "type": "BoxCollider", "fields": { "size": [1, 1, 1] } },
                { "type": "Rigidbody", "fields": { "useGravity": false } },
                { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [6, 2, 6] } },
                { "type": ")" +
             c.volume + R"(" )" + car + R"( } ] },
            { "name": "Body", "tag": ")" +
             c.tag + R"(", "transform": { "position": [0, 0, 40] },
              "components": [ { "type": "SphereCollider", "fields": { "radius": 0.5 } },
                { "type": "Rigidbody", "fields": { "useGravity": false, "isKinematic": true } } ] }
        ] })");
        Frames(2);
        Obj("Body").transform().SetPosition({0, 0, 47.5f});
        Frames(3);
        EXPECT_FLOAT_EQ(Get<Rigidbody>("Car").drag, c.inside);
        Obj("Body").transform().SetPosition({0, 0, 60});
        Frames(3);
        EXPECT_FLOAT_EQ(Get<Rigidbody>("Car").drag, c.after);
        if (c.inside == 0) continue;
        // Wrecked or switched off inside, it never leaves; the brake still comes off.
        Obj("Body").transform().SetPosition({0, 0, 47.5f});
        Frames(3);
        ASSERT_FLOAT_EQ(Get<Rigidbody>("Car").drag, c.inside);
        Destroy(Obj("Body"));
        Frames(3);
        EXPECT_FLOAT_EQ(Get<Rigidbody>("Car").drag, 1);
    }
}

TEST_F(VolumesTest, DestroyyRemovesItsObjectAfterTheStart) {
    Load(R"({ "scene": "T", "objects": [ { "name": "Scaffold", "components": [
        { "type": "destroyy" } ] } ] })");
    Seconds(1.75);
    EXPECT_TRUE(GameObject::Find("Scaffold"));
    Seconds(0.1);
    EXPECT_FALSE(GameObject::Find("Scaffold"));
}

}  // namespace
}  // namespace bb::test
