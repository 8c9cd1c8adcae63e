// Filled images, sliders and drop-down lists: the values game code reads back.
#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "tests/testkit.h"

namespace bb {
namespace {

class WidgetsTest : public test::EngineTest {
  protected:
    WidgetsTest() {
        Screen::SetSize(1280, 720);
        events = std::make_unique<EventSystem>(*engine);
    }
    // One object on a canvas carrying `components` (a JSON list body).
    void LoadOne(const std::string& components) {
        Load(R"({ "scene": "T", "objects": [ { "name": "C", "components": [ { "type": "Canvas" } ],
            "children": [ { "name": "W", "components": [ { "type": "RectTransform",
              "fields": { "sizeDelta": [400, 40] } }, )" +
             components + " ] } ] } ] }");
    }
    std::unique_ptr<EventSystem> events;
};

TEST_F(WidgetsTest, FillAmountStaysWithinEmptyAndFull) {
    const std::pair<float, float> cases[] = {{-0.2f, 0}, {1.4f, 1}, {0.35f, 0.35f}, {0, 0}, {1, 1}};
    for (auto [set, reads] : cases) {
        LoadOne(R"({ "type": "Image", "fields": { "fillAmount": )" + std::to_string(set) + " } }");
        EXPECT_FLOAT_EQ(Get<Image>("C/W").fillAmount(), reads) << "from a file: " << set;
        Get<Image>("C/W").SetFillAmount(0.5f);
        Get<Image>("C/W").SetFillAmount(set);
        EXPECT_FLOAT_EQ(Get<Image>("C/W").fillAmount(), reads) << "from code: " << set;
    }
    // Lowering a bar by a step at a time stops at exactly 0, as the drain loops test for.
    auto& bar = Get<Image>("C/W");
    bar.SetFillAmount(0.1f);
    for (int i = 0; i < 5; ++i) bar.SetFillAmount(bar.fillAmount() - 0.03f);
    EXPECT_EQ(bar.fillAmount(), 0.0f);
}

TEST_F(WidgetsTest, SliderValueStaysInRangeAndReportsChanges) {
    struct Case {
        float min, max;
        bool whole;
        float set, reads;
    };
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0}, {0, 1, false, 1.05f, 1},
        {0, 10, true, 6.6f, 7},      {2, 5, true, 9, 5},   {0, 100, false, 40, 40},
    };
    LoadOne(R"({ "type": "Slider" })");
    auto& s = Get<Slider>("C/W");
    int changes = 0;
    s.onValueChanged.AddListener([&] { ++changes; });
    for (const Case& c : cases) {
        s.minValue = c.min;
        s.maxValue = c.max;
        s.wholeNumbers = c.whole;
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.reads) << c.set << " in " << c.min << ".." << c.max;
    }
    changes = 0;
    s.SetValue(40);
    s.SetValue(140);  // reads 100: a change
    s.SetValue(100);  // still 100: none
    EXPECT_EQ(changes, 1);

    // A file may give the value before its range.
    LoadOne(R"({ "type": "Slider", "fields": { "value": 7, "minValue": 0, "maxValue": 10,
                 "wholeNumbers": true } })");
    EXPECT_FLOAT_EQ(Get<Slider>("C/W").value(), 7);
}

TEST_F(WidgetsTest, SliderFollowsThePointer) {
    LoadOne(R"({ "type": "Image" },
               { "type": "Slider", "fields": { "maxValue": 20, "wholeNumbers": true } })");
    // The slider spans x 440..840 on the reference screen.
    events->PointerDown(740, 360);
    Frames(1);
    EXPECT_FLOAT_EQ(Get<Slider>("C/W").value(), 15);
    events->PointerMove(480, 360);
    events->PointerUp(480, 360);
    Frames(1);
    EXPECT_FLOAT_EQ(Get<Slider>("C/W").value(), 2);
}

class DropdownTest : public WidgetsTest {
  protected:
    DropdownTest() {
        Load(R"({ "scene": "T", "objects": [ { "name": "C", "components": [ { "type": "Canvas" } ],
          "children": [
            { "id": "list", "name": "List", "components": [
                { "type": "RectTransform", "fields": { "sizeDelta": [300, 40] } },
                { "type": "Image" },
                { "type": "Dropdown", "fields": { "value": 2, "options": ["x", "y", "z"],
                    "captionText": { "ref": "caption" } } } ],
              "children": [ { "id": "caption", "name": "Caption", "components": [
                  { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] } ] })");
        Frames(1);
    }
    Dropdown& list() { return Get<Dropdown>("C/List"); }
    const std::string& caption() { return Get<Text>("C/List/Caption").text; }
};

TEST_F(DropdownTest, AValueGivenBeforeTheOptionsIsKept) {
    EXPECT_EQ(list().value(), 2);
    EXPECT_EQ(caption(), "z");
}

TEST_F(DropdownTest, FilledWithThreeTextsShowsThreeOptionsFirstSelected) {
    auto& d = list();
    d.ClearOptions();
    EXPECT_EQ(caption(), "");
    d.AddOptions({"Reach the park", "Find the car", "Smash 5 cars"});
    EXPECT_EQ(d.options.size(), 3u);
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(caption(), "Reach the park");

    int changes = 0;
    d.onValueChanged.AddListener([&] { ++changes; });
    d.SetValue(1);
    d.SetValue(7);  // past the end: the last option
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(caption(), "Smash 5 cars");
    EXPECT_EQ(changes, 2);
}

TEST_F(DropdownTest, ClickingAnOpenItemSelectsItAndCloses) {
    EXPECT_TRUE(Pointer::Click(Obj("C/List")));
    ASSERT_TRUE(list().isExpanded());
    // The open list lies below the control, one item per option, drawn over the rest.
    GameObject& item = Obj("C/List/Dropdown List/Item0");
    EXPECT_EQ(ui::RectOf(item), (ScreenRect{490, 380, 300, 40}));
    EXPECT_EQ(Get<Text>("C/List/Dropdown List/Item1/Item Label").text, "y");

    EXPECT_TRUE(Pointer::Click(item));
    EXPECT_EQ(list().value(), 0);
    EXPECT_EQ(caption(), "x");
    EXPECT_FALSE(list().isExpanded());
    Frames(1);
    EXPECT_EQ(engine->FindByPath("C/List/Dropdown List", true), nullptr);

    // Show is a no-op while open, as a panel that reopens the list every frame relies on.
    list().Show();
    list().Show();
    Frames(1);
    EXPECT_EQ(Obj("C/List").children().size(), 2u);
}

}  // namespace
}  // namespace bb
