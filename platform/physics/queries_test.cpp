// Ray casts and overlap queries, as the monster's look-ahead ray and the melee area use them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using QueryTest = test::EngineTest;

// The monster at the origin facing +z (its own capsule around the ray's start), and a car
// whose near side is `ahead` units in front of it.
std::string MonsterAndCar(float ahead) {
    // The car's box is 2 deep, so its centre goes at ahead + 1 to put its near face at ahead: for
    // 1.5 the centre is at z 2.5 and the face at 1.5. Both objects stand at height 1, so a level
    // ray from the monster's position meets the middle of that face.
    return R"({ "scene": "T", "objects": [
        { "name": "Monster", "tag": "Player", "transform": { "position": [0, 1, 0] }, "components": [
            { "type": "CapsuleCollider", "fields": { "radius": 0.4, "height": 2 } } ] },
        { "name": "Car", "tag": "PlayerVehicle", "transform": { "position": [0, 1, )" +
           std::to_string(ahead + 1.0f) + R"(] }, "components": [
            { "type": "BoxCollider", "fields": { "size": [2, 1.5, 2] } },
            { "type": "Rigidbody", "fields": { "useGravity": false } } ] } ] })";
}

TEST_F(QueryTest, TheLookAheadRayHitsACarWithinReachAndMissesOneBeyondIt) {
    struct Case {
        float ahead;
        bool hits;
    };
    // The ray reaches 2 units, and the two cars stand half a unit to either side of that limit.
    // Each case loads its own scene, so objects have to be looked up again inside the loop.
    for (Case c : {Case{1.5f, true}, Case{2.5f, false}}) {
        Load(MonsterAndCar(c.ahead));
        Frames(2);
        const Transform& monster = Obj("Monster").transform();
        RaycastHit hit;
        const bool got = Physics::Raycast(monster.position(), monster.forward(), 2.0f, hit);
        ASSERT_EQ(got, c.hits) << "car " << c.ahead << " ahead";
        if (!got) {
            // A miss must leave no collider in the result, so code that looks only at the hit can
            // still tell it from a success.
            EXPECT_FALSE(hit.collider);
            continue;
        }
        // The ray starts inside the monster's own capsule, which does not count.
        EXPECT_EQ(&hit.collider->gameObject(), &Obj("Car"));
        // The hit names the body the collider belongs to as well as the collider itself; it is
        // compared by address to show it is the same component.
        EXPECT_EQ(hit.rigidbody.get(), Obj("Car").GetComponent<Rigidbody>().get());
        EXPECT_NEAR(hit.distance, c.ahead, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.ahead, 1e-3f);
        // The normal points back towards the ray's start: the ray runs along +z, the car's near
        // face looks along -z.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

TEST_F(QueryTest, RaysGoThroughTriggersUnlessAskedAndSeeMovesMadeSinceTheLastStep) {
    // Three obstacles stand in line along +z, each with its near side half a unit before its
    // centre: the trigger at 1.5, the wall at 4.5 and the post at 7.5. Which one a ray reports
    // therefore shows what it passed through.
    Load(R"({ "scene": "T", "objects": [
        { "name": "Volume", "transform": { "position": [0, 0, 2] }, "components": [
            { "type": "BoxCollider", "fields": { "isTrigger": true } } ] },
        { "name": "Wall", "transform": { "position": [0, 0, 5] }, "components": [
            { "type": "BoxCollider" } ] },
        { "name": "Post", "transform": { "position": [0, 0, 8] }, "components": [
            { "type": "MeshCollider", "fields": { "mesh": "cylinder" } } ] } ] })");
    Frames(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    // The last argument lets triggers count, so the same ray now stops at the nearer volume
    // instead of the wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, true));
    EXPECT_EQ(hit.collider->gameObject().name(), "Volume");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    std::vector<std::string> names;
    // The direction has length 3 here, not 1, and all three obstacles are still found. The
    // comparison is on the list as returned, so it also checks that hits come nearest first.
    for (auto& h : Physics::RaycastAll({0, 0, 0}, {0, 0, 3}, 100, true))
        names.push_back(h.collider->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Volume", "Wall", "Post"}));

    Obj("Wall").transform().SetPosition({0, 0, -5});  // behind now, and no step has run
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Post");
    EXPECT_NEAR(hit.distance, 7.5f, 0.05f);
    // The wall is behind the start and the volume is a trigger, so the post at 7.5 is the only
    // thing left ahead, and a reach of 7 ends short of it. This overload takes no hit result.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 7.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100)) << "no direction, no ray";
}

TEST_F(QueryTest, OverlapSphereFindsTheBodiesWithinItsRadiusAndSkipsTriggersUnlessAsked) {
    // What counts is the nearest surface, not the centre. Near begins at 1 - 0.5 = 0.5, Touching
    // at 2.4 - 0.5 = 1.9 and Above at 2.2 - 0.5 = 1.7, all within 2, although two of the centres
    // lie outside. Far begins at 3 - 0.5 = 2.5 and stays out.
    Load(R"({ "scene": "T", "objects": [
        { "name": "Near", "transform": { "position": [1, 0, 0] }, "components": [
            { "type": "SphereCollider", "fields": { "radius": 0.5 } }, { "type": "Rigidbody" } ] },
        { "name": "Touching", "transform": { "position": [0, 0, 2.4] }, "components": [
            { "type": "BoxCollider" }, { "type": "Rigidbody" } ] },
        { "name": "Above", "transform": { "position": [0, 2.2, 0] }, "components": [
            { "type": "CapsuleCollider", "fields": { "radius": 0.3, "height": 1 } }, { "type": "Rigidbody" } ] },
        { "name": "Far", "transform": { "position": [-3, 0, 0] }, "components": [
            { "type": "SphereCollider", "fields": { "radius": 0.5 } }, { "type": "Rigidbody" } ] },
        { "name": "Volume", "components": [ { "type": "SphereCollider", "fields": { "isTrigger": true } } ] } ] })");
    // Without this the four bodies would start to fall during the frames below and the distances
    // worked out for the scene would no longer hold.
    Physics::SetGravity({0, 0, 0});
    Frames(2);
    // The names are sorted because the test makes no demand on the order in which an overlap query
    // returns its colliders.
    auto names = [](const std::vector<Ref<Collider>>& found) {
        std::vector<std::string> out;
        for (auto& c : found) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f)),
              (std::vector<std::string>{"Above", "Near", "Touching"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f, true)),
              (std::vector<std::string>{"Above", "Near", "Touching", "Volume"}));
    // The highest body, Above, ends at 2.2 + 0.5 = 2.7, far below this sphere's lowest point at 9,
    // so the result is an empty list.
    EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1.0f).empty());
}

TEST_F(QueryTest, CollidersFollowScaleAndFieldChangesMadeByCode) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "Crate", "transform": { "position": [0, 0, 5], "scale": [2, 2, 2] }, "components": [
            { "type": "BoxCollider", "fields": { "center": [0, 0, -0.25] } } ] } ] })");
    RaycastHit hit;
    // The scale applies to the centre offset as well as to the size: -0.25 × 2 moves the box from
    // 5 to 4.5. No frame has run since loading, so the query has to place the collider by itself.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);  // centre 4.5, half size 1
    Bounds b = Get<BoxCollider>("Crate").bounds();
    EXPECT_NEAR(b.center.z, 4.5f, 1e-3f);
    EXPECT_NEAR(b.size().x, 2.0f, 1e-3f);

    // A depth of 3 at scale 2 is 6 units, so the near face moves to 4.5 - 3 = 1.5. Nothing but the
    // field is written, and the next ray must already see it.
    Get<BoxCollider>("Crate").size = {1, 1, 3};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    Get<BoxCollider>("Crate").isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, true));

    // A disabled collider is gone even for a ray that asks for triggers, and its bounds shrink to
    // zero size instead of keeping the last box.
    Get<BoxCollider>("Crate").SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, true));
    EXPECT_EQ(Get<BoxCollider>("Crate").bounds().size(), Vector3(0));
}

// Static geometry is placed once; what code does to its transform, to one above it, or to its
// place in the hierarchy is seen by the next query.
TEST_F(QueryTest, StaticGeometryMovedByCodeIsSeenAtTheNextQuery) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "Block", "children": [
            { "name": "Wall", "transform": { "position": [0, 0, 5] },
              "components": [ { "type": "BoxCollider" } ] } ] },
        { "name": "Far", "transform": { "position": [0, 0, 20] } },
        { "name": "Cart", "transform": { "position": [0, 0, 30] }, "components": [
            { "type": "Rigidbody", "fields": { "isKinematic": true } } ] } ] })");
    struct Case {
        const char* what;
        std::function<void()> change;
        float distance;
    };
    // The cases run in this order on one scene and each builds on the changes before it, so they
    // can't be reordered or run alone. The wall is 1 deep and starts at 5, hence 4.5. Moving its
    // parent by 5 puts it at 10, hence 9.5.
    const Case cases[] = {
        {"as loaded", [] {}, 4.5f},
        {"its parent moved",
         [&] {
             Obj("Block").transform().SetPosition({0, 0, 5});
         },
         9.5f},
        {"itself turned and stretched",
         [&] {
             // Stretched to 3 along its own z and then turned by 90 degrees, the wall has its long
             // side across the ray and still shows a depth of 1, so the distance stays 9.5. The
             // next case takes the turn away, and the depth of 3 brings the face to 10 - 1.5 =
             // 8.5.
             Obj("Block/Wall").transform().SetLocalScale({1, 1, 3});
             Obj("Block/Wall").transform().SetLocalEulerAngles({0, 90, 0});
         },
         9.5f},
        {"its scale along the ray", [&] { Obj("Block/Wall").transform().SetLocalEulerAngles({}); },
         8.5f},
        {"another parent",
         [&] { Obj("Block/Wall").transform().SetParent(&Obj("Far").transform(), false); }, 23.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No frame runs between the change and the ray, so the query must notice the move itself.
        // In the last case the wall keeps its local position and scale under the new parent: 20 +
        // 5 - 1.5 = 23.5.
        c.change();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
    // The last case left the wall under Far, which has no body, so the path and the first
    // expectation depend on the loop having run to its end.
    auto& wall = Get<BoxCollider>("Far/Wall");
    EXPECT_FALSE(wall.attachedRigidbody());
    wall.transform().SetParent(&Obj("Cart").transform(), false);
    EXPECT_TRUE(wall.attachedRigidbody()) << "under a body it is part of that body";
    wall.transform().SetParent(&Obj("Far").transform(), false);
    EXPECT_FALSE(wall.attachedRigidbody());
}

// Static geometry switched off and on again, grown under a body and taken away: rays, contacts
// and landings see it exactly while it is there.
TEST_F(QueryTest, StaticGeometrySwitchedOffIsGoneAndBackWhenSwitchedOn) {
    // The floor's top is at -0.5 + 0.5 = 0. The ball starts inactive so that it can't fall while
    // the floor is being switched off and on.
    Load(R"({ "scene": "T", "objects": [
        { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [
            { "type": "BoxCollider", "fields": { "size": [10, 1, 10] } } ] },
        { "name": "Ball", "active": false, "transform": { "position": [0, 3, 0] }, "components": [
            { "type": "SphereCollider", "fields": { "radius": 0.5 } },
            { "type": "Rigidbody" } ] } ] })");
    // Gives the height of whatever lies below, or -100 for nothing, a value no surface in this
    // scene has. The ray goes down at x 2, z 2, clear of the ball above the origin.
    auto down = [] {
        RaycastHit hit;
        return Physics::Raycast({2, 5, 2}, {0, -1, 0}, 20, hit) ? hit.point.y : -100.0f;
    };
    Frames(2);
    EXPECT_NEAR(down(), 0, 1e-3f);
    Obj("Floor").SetActive(false);
    EXPECT_EQ(down(), -100.0f);
    Obj("Floor").SetActive(true);
    // The new height of 3 grows both ways from the centre, which puts the top at -0.5 + 1.5 = 1.
    Get<BoxCollider>("Floor").size = {10, 3, 10};
    Frames(1);
    EXPECT_NEAR(down(), 1, 1e-3f) << "back, and grown by a field write";
    Obj("Ball").SetActive(true);
    // The ball's centre falls from 3 to 1.5, which takes about 0.55 s; 90 frames are 1.5 s and
    // leave time to settle. It rests one radius above the top, at 1 + 0.5.
    Frames(90);
    EXPECT_NEAR(Obj("Ball").transform().position().y, 1.5f, 0.05f) << "it landed on the floor";
    Destroy(Obj("Floor"));
    Frames(1);
    EXPECT_EQ(down(), -100.0f);
}

TEST_F(QueryTest, APlaneIsGroundSeenFromAboveAndAMisspelledMeshIsALoadError) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "Ground", "transform": { "scale": [2, 1, 2] }, "components": [
            { "type": "MeshCollider", "fields": { "mesh": "plane" } } ] } ] })");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({9, 5, 9}, {0, -1, 0}, 10, hit));  // the plane is 20 m across now
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_GT(hit.normal.y, 0.99f);
    EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, 1, 0}, 10)) << "a mesh is seen from outside only";
    // The scaled plane ends at 10 from its centre, so a ray at 9 finds it and one at 11 passes
    // beside it.
    EXPECT_FALSE(Physics::Raycast({11, 5, 0}, {0, -1, 0}, 10));

    // The message must lead to the mistake: it holds the path of the field in the scene, the word
    // that was not understood and the list of words that are allowed.
    const std::string errors =
        LoadErrors(R"({ "scene": "T", "objects": [ { "name": "Odd", "components": [
        { "type": "MeshCollider", "fields": { "mesh": "teapot" } } ] } ] })");
    EXPECT_NE(errors.find("objects[0].components[0].fields.mesh: error: unknown value \"teapot\" "
                          "for ColliderMesh "
                          "(expected one of: cube, sphere, capsule, cylinder, plane)"),
              std::string::npos)
        << errors;
}

}  // namespace
}  // namespace bb
