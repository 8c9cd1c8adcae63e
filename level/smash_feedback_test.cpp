// A smash's feedback: the pieces fly and land where they lie, the banner speaks and clears, and a
// camera shake leaves the follow camera exactly where an unshaken one would be.
#include "level/smash_feedback.h"

#include <gtest/gtest.h>

#include "level/follow_camera_rig.h"
#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class SmashTest : public EngineTest {};

// Worked through for A, the first child: it is thrown at 5 * 0.8 = 4 metres a second and is in the
// air for 8 / 9.81, about 0.82 s. B goes up at 4.75 and takes about 0.97 s.
TEST_F(SmashTest, PiecesFlyAndLandWhereTheyLieAndTheBannerClears) {
    Load(R"({ "scene": "S", "objects": [
      { "id": "banner", "name": "Banner", "components": [ { "type": "Text" } ] },
      { "name": "Broken", "active": false, "transform": { "position": [5, 0, 0] },
        "components": [ { "type": "SmashFeedback", "fields": { "message": "Gold found!",
          "messageText": { "ref": "banner", "component": "Text" }, "messageSeconds": 1 } } ],
        "children": [
          { "name": "A", "transform": { "position": [-0.6, 0.1, 0.2], "rotation": [0, 20, 0] } },
          { "name": "B", "transform": { "position": [0, 0.1, 0] } } ] } ] })");
    GameObject& broken = Obj("Broken");
    Text& banner = Get<Text>("Banner");
    // Loaded inactive, so OnEnable, which throws the pieces and fills the banner, first runs here.
    broken.SetActive(true);
    // At sixty frames a second this is a sixth of a second in, with both pieces still rising past
    // 0.6.
    Frames(10);
    EXPECT_EQ(banner.text, "Gold found!");
    for (const char* piece : {"Broken/A", "Broken/B"})
        EXPECT_GT(Obj(piece).transform().localPosition().y, 0.5f) << piece << " is thrown up";
    // Outlasts both flights and the one-second message.
    Seconds(2);
    EXPECT_EQ(banner.text, "");
    const Transform& a = Obj("Broken/A").transform();
    // The landing copies the rest position and rotation, so neither integration error nor leftover
    // spin remains.
    EXPECT_TRUE(math::Approximately(a.localPosition(), {-0.6f, 0.1f, 0.2f}));
    EXPECT_TRUE(math::Approximately(a.localEulerAngles(), {0, 20, 0}));
    EXPECT_NEAR(Obj("Broken/B").transform().localPosition().y, 0.1f, 1e-5f);
}

// Two rigs with the same settings follow one target, so the only thing that can part them is the
// shake.
TEST_F(SmashTest, AShakeJoltsTheCameraAndLeavesNoDrift) {
    Load(R"({ "scene": "S", "objects": [
      { "id": "monster", "name": "Monster" },
      { "name": "Still", "components": [ { "type": "FollowCameraRig", "fields": {
          "target": { "ref": "monster", "component": "Transform" } } } ] },
      { "name": "Shaken", "components": [ { "type": "FollowCameraRig", "fields": {
          "target": { "ref": "monster", "component": "Transform" } } } ] } ] })");
    Frames(2);
    Obj("Monster").transform().SetPosition({3, 0, 4});  // both rigs ease after it
    Get<FollowCameraRig>("Shaken").Shake(0.4f, 0.5f);
    Frames(3);
    const Transform& still = Obj("Still").transform();
    const Transform& shaken = Obj("Shaken").transform();
    // Three frames in, the half-second shake is still running.
    EXPECT_GT(glm::length(shaken.position() - still.position()), 0.05f);
    Seconds(0.6);
    // Equal again once it is over: the jolt must not feed into the position the rig eases from.
    EXPECT_LT(glm::length(shaken.position() - still.position()), 1e-4f);
}

}  // namespace
}  // namespace bb::test
