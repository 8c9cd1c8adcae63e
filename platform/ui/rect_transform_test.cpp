// Where elements land on screen, on the reference screen and on a wider, sharper phone.
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "tests/testkit.h"

namespace bb {
namespace {

void ExpectNear(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

class RectTransformTest : public test::EngineTest {
  protected:
    ~RectTransformTest() override { Screen::SetSize(1280, 720); }
};

// A panel with a 20-unit margin; a 100x50 badge pinned 10 units in from its bottom-right corner;
// an object with no layout of its own inside the badge. The canvas's own RectTransform is
// nonsense on purpose: a top-level canvas covers the screen whatever it says.
const char* kScene = R"({ "scene": "T", "objects": [
  { "name": "C", "components": [ { "type": "Canvas" },
      { "type": "RectTransform", "fields": { "sizeDelta": [10, 10], "anchoredPosition": [300, 300] } } ],
    "children": [
      { "name": "P", "components": [ { "type": "RectTransform", "fields": {
          "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40] } } ],
        "children": [
          { "name": "B", "components": [ { "type": "RectTransform", "fields": {
              "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
              "anchoredPosition": [-10, 10], "sizeDelta": [100, 50] } } ],
            "children": [ { "name": "N" } ] } ] } ] } ] })";

TEST_F(RectTransformTest, ElementsScaleWithTheScreenHeight) {
    Load(kScene);
    struct Case {
        int w, h;
        const char* path;
        ScreenRect rect;
    };
    const Case cases[] = {
        {1280, 720, "C", {0, 0, 1280, 720}},
        {1280, 720, "C/P", {20, 20, 1240, 680}},
        {1280, 720, "C/P/B", {1150, 640, 100, 50}},
        {1280, 720, "C/P/B/N", {1150, 640, 100, 50}},
        // 2340x1080: 1.5 pixels per unit, a canvas 1560 units wide.
        {2340, 1080, "C", {0, 0, 2340, 1080}},
        {2340, 1080, "C/P", {30, 30, 2280, 1020}},
        {2340, 1080, "C/P/B", {2145, 960, 150, 75}},
        {2340, 1080, "C/P/B/N", {2145, 960, 150, 75}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        const ScreenRect r = ui::RectOf(Obj(c.path));
        EXPECT_EQ(r, c.rect) << c.path << " at " << c.w << "x" << c.h << ": got " << r.x << ","
                             << r.y << " " << r.width << "x" << r.height;
    }
}

TEST_F(RectTransformTest, ScreenAndLocalPositionsMoveThePivot) {
    Load(kScene);
    Screen::SetSize(2340, 1080);
    auto& badge = Get<RectTransform>("C/P/B");
    badge.SetPosition({400, 300});
    ExpectNear(badge.position(), Vector2(400, 300));
    const ScreenRect moved = ui::RectOf(Obj("C/P/B"));
    ExpectNear({moved.x, moved.y}, {250, 225});

    // (0, 0) puts the pivot on the parent's: the panel's centre.
    badge.SetLocalPosition({0, 0});
    ExpectNear(badge.position(), Vector2(1170, 540));
    badge.SetLocalPosition({10, 20});  // canvas units, y up
    ExpectNear(badge.position(), Vector2(1185, 510));
    ExpectNear(badge.localPosition(), Vector2(10, 20));
}

// A 200x100 bar in the middle of the screen with a 20x20 knob on its right end; the bar's pivot
// is its centre or its left end. Turned a quarter anticlockwise (z +90), the knob is carried up
// above the pivot, and the pointer hits what is drawn, not the unturned rectangle.
TEST_F(RectTransformTest, ATurnedElementCarriesItsChildrenAndIsHitWhereItIsDrawn) {
    struct Case {
        float pivotX;
        Vector2 knob;       // the knob's centre as drawn
        Vector2 hit, miss;  // a point inside only the turned bar, one inside only the unturned
    } cases[] = {{0.5f, {640, 260}, {640, 440}, {700, 360}},
                 {0.0f, {540, 160}, {540, 220}, {700, 360}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pivotX);
        Load(
            std::string(
                R"({ "scene": "T", "objects": [ { "name": "C", "components": [ { "type": "Canvas" } ],
          "children": [ { "name": "Bar", "components": [ { "type": "RectTransform", "fields": {
              "pivot": [)") +
            std::to_string(c.pivotX) + R"(, 0.5], "anchoredPosition": [)" +
            std::to_string(c.pivotX == 0 ? -100 : 0) +
            R"(, 0], "sizeDelta": [200, 100] } }, { "type": "Image" } ],
            "children": [ { "name": "Knob", "components": [ { "type": "RectTransform", "fields": {
                "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [20, 20] } },
                { "type": "Image" } ] } ] } ] } ] })");
        auto elementOf = [](const char* name) {
            for (const UiElement& e : ui::Elements())
                if (e.object->name() == name) return e;
            return UiElement{};
        };
        // Unturned, nothing moves: the drawer keeps such quads on their exact pixels.
        EXPECT_TRUE(elementOf("Knob").turn.none());
        EXPECT_EQ(ui::Raycast(c.miss), &Obj("C/Bar"));

        Obj("C/Bar").transform().SetLocalEulerAngles({0, 0, 90});
        const UiElement bar = elementOf("Bar"), knob = elementOf("Knob");
        EXPECT_EQ(bar.rect, (ScreenRect{540, 310, 200, 100})) << "the layout itself does not turn";
        EXPECT_NEAR(bar.turn.angle, -1.5707963f, 1e-5f);
        EXPECT_NEAR(knob.turn.angle, bar.turn.angle, 1e-5f);
        ExpectNear(knob.turn.Apply(knob.rect.center()), c.knob);
        EXPECT_EQ(ui::Raycast(c.hit), &Obj("C/Bar"));
        EXPECT_EQ(ui::Raycast(c.miss), nullptr);
        EXPECT_EQ(ui::Raycast(c.knob), &Obj("C/Bar/Knob"));
        ExpectNear(ui::DrawnCentreOf(Obj("C/Bar/Knob")), c.knob);
    }
}

}  // namespace
}  // namespace bb
