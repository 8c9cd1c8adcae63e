// Transforms in the game's conventions: y up, forward +z, left-handed, Euler degrees z-x-y.
#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using TransformTest = test::EngineTest;

// A failure is reported at the line in this helper, so `what` is what tells the calls apart.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_TRUE(math::Approximately(a, b, 1e-4f))
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
        << ", " << b.z << ")";
}

// In the last case, pitching 30 degrees takes forward from (0, 0, 1) to (0, -0.5, 0.866), and the
// 90 degree turn about y then carries the z part onto +x.
TEST_F(TransformTest, EulerConventions) {
    struct Case {
        Vector3 euler;
        Vector3 forward;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},            // turning right about y faces +x
        {{90, 0, 0}, {0, -1, 0}},           // pitching down about x faces -y
        {{0, 0, 90}, {0, 0, 1}},            // rolling keeps forward
        {{30, 90, 0}, {0.866f, -0.5f, 0}},  // z, then x, then y
    };
    for (auto& c : cases) ExpectNear(math::Euler(c.euler) * math::kForward, c.forward, "forward");
    // Angles read back in [0, 360) and turn into the same rotation.
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(350, 200, 5), Vector3(0, 270, 0)}) {
        // Different angles can describe one rotation, so the test compares what both do to a
        // vector lying on no axis rather than the angles themselves.
        Vector3 back = math::EulerAngles(math::Euler(e));
        ExpectNear(math::Euler(back) * Vector3(1, 2, 3), math::Euler(e) * Vector3(1, 2, 3),
                   "round trip");
        EXPECT_GE(back.y, 0);
        EXPECT_LT(back.y, 360);
    }
}

// The child's (0, 0, 1) is doubled to (0, 0, 2), turned onto +x as (2, 0, 0), and moved by 10 to x
// = 12.
TEST_F(TransformTest, WorldPoseFollowsParents) {
    auto parent = GameObject::Create("parent");
    auto child = GameObject::Create("child", &parent->transform());
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child->transform().position(), {12, 0, 0}, "child position");
    ExpectNear(child->transform().forward(), {1, 0, 0}, "child forward");
    // The way back: (10, 4, 0) less the parent's position is (0, 4, 0), the turn about y leaves it
    // alone, and halving gives (0, 2, 0).
    child->transform().SetPosition({10, 4, 0});
    ExpectNear(child->transform().localPosition(), {0, 2, 0}, "local from world");
    ExpectNear(child->transform().InverseTransformPoint({10, 4, 0}), {0, 0, 0}, "inverse");
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    auto c = GameObject::Create("c");
    a->transform().SetPosition({5, 0, 0});
    c->transform().SetPosition({1, 1, 1});
    // Keeps the world pose by default, so the new local x is 1 - 5 = -4.
    c->transform().SetParent(&a->transform());
    ExpectNear(c->transform().position(), {1, 1, 1}, "world stays");
    ExpectNear(c->transform().localPosition(), {-4, 1, 1}, "new local");
    // With false the local values are carried over untouched, so the world position is free to
    // change.
    c->transform().SetParent(&b->transform(), false);
    ExpectNear(c->transform().localPosition(), {-4, 1, 1}, "local stays");
    EXPECT_EQ(b->transform().childCount(), 1);
    EXPECT_EQ(a->transform().childCount(), 0);
    // A parent cannot go under its own child.
    b->transform().SetParent(&c->transform());
    // The refused call leaves b a root, with c still under it for the checks below.
    EXPECT_EQ(b->transform().parent(), nullptr);
    // Parenting under an inactive object deactivates in hierarchy.
    b->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    // c was never switched off itself, only through b, so leaving b makes it active again.
    c->transform().SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
}

// Moving z to the front turns x, y, z into z, x, y, so index 2 now holds y. Index 3 equals the
// child count and is the first one out of range.
TEST_F(TransformTest, SiblingOrderAndChildAccess) {
    auto p = GameObject::Create("p");
    for (const char* n : {"x", "y", "z"}) GameObject::Create(n, &p->transform());
    EXPECT_EQ(p->transform().GetChild(1).gameObject().name(), "y");
    p->transform().GetChild(2).SetAsFirstSibling();
    EXPECT_EQ(p->transform().GetChild(0).gameObject().name(), "z");
    EXPECT_EQ(p->transform().GetChild(2).GetSiblingIndex(), 2);
    EXPECT_THROW(p->transform().GetChild(3), std::out_of_range);
}

TEST_F(TransformTest, LookAtRotateAndRotateAround) {
    auto g = GameObject::Create("g");
    auto& t = g->transform();
    t.LookAt(Vector3(-3, 0, 0));
    ExpectNear(t.forward(), {-1, 0, 0}, "look at");
    t.LookAt(Vector3(0, 0, 0));  // at its own position: keeps facing
    ExpectNear(t.forward(), {-1, 0, 0}, "look at self");
    t.SetRotation(Quaternion(1, 0, 0, 0));
    // Self-space turns add up about the same axis: two of 45 degrees take forward from +z to +x.
    t.Rotate({0, 45, 0});
    t.Rotate({0, 45, 0});
    ExpectNear(t.forward(), {1, 0, 0}, "rotate twice");
    t.SetPosition({2, 0, 0});
    // A quarter turn about y carries +x onto -z, so both the position at x = 2 and the +x forward
    // end up pointing along -z.
    t.RotateAround({0, 0, 0}, math::kUp, 90);
    ExpectNear(t.position(), {0, 0, -2}, "orbit position");
    ExpectNear(t.forward(), {0, 0, -1}, "orbit turns it too");
}

// Holds a reference in a static, which outlives any one scene. Use goes through that static rather
// than `this`, so it depends on the reference being set.
struct Manager : Behaviour {
    static inline Ref<Manager> instance;
    void Awake() override { instance = this; }
    void Use() { instance->gameObject().SetActive(false); }
};
// The type name here is the one the scene text below asks for, and together with the field name it
// makes up the text expected in the error.
BB_REGISTER(Manager, "TransformTestManager") {
    type.Static("instance", &Manager::instance);
}

// Loading A wakes a Manager, which stores itself in the static; loading B replaces the scene that
// owned it, and the reference must then test as empty.
TEST_F(TransformTest, ClassWideReferencesGoEmptyWithTheirScene) {
    Load(
        R"({ "scene": "A", "objects": [ { "name": "M", "components": [ { "type": "TransformTestManager" } ] } ] })");
    ASSERT_TRUE(Manager::instance);
    Load(R"({ "scene": "B", "objects": [] })");
    EXPECT_FALSE(Manager::instance);
    // Using it now is one named line, not a crash.
    auto& m = GameObject::Create("other")->AddComponent<Manager>();
    // Awake points the static at the new component, so it has to be cleared again for Use to meet
    // an empty reference.
    Manager::instance.reset();
    // The component and the method name passed here supply the "TransformTestManager.Use on
    // 'other'" part of the message.
    engine->Guard(&m, "Use", [&] { m.Use(); });
    EXPECT_TRUE(
        Debug::Contains("MissingReference: the class-wide field 'TransformTestManager.instance' is "
                        "empty (in TransformTestManager.Use on 'other')"))
        << ::testing::PrintToString(Debug::Texts());
}

TEST_F(TransformTest, ApplicationRequestsAreRecorded) {
    Application::OpenURL("https://example.invalid/store");
    Application::SetTargetFrameRate(60);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Cursor::SetLockState(CursorLockMode::Locked);
    // Compares the whole list, so an extra recorded URL would fail as well as a missing one.
    EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{"https://example.invalid/store"});
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    Application::Quit();
    EXPECT_TRUE(engine->quitRequested);
    Frames(5);  // a quit run stops at once
    // Still zero, so none of the five frames asked for was run.
    EXPECT_EQ(Time::frameCount, 0);
}

}  // namespace
}  // namespace bb
