// What the pointer reaches: the topmost target, and a picture dragged onto a slot.
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/testkit.h"

namespace bb {
namespace {

// The events and clicks in the order they arrived, shared by the whole file. The fixture empties
// it, and tests that load several scenes empty it again for each.
std::vector<std::string> g_log;

// A picture as the drag-and-drop activities have them: it follows the finger and, when asked,
// lets rays through while it is dragged so the slot beneath takes the drop.
struct Picture : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
    bool letRaysThrough = true;
    void OnBeginDrag(PointerEventData& d) override {
        g_log.push_back("begin " + d.pointerDrag->name());
        // OnBeginDrag is sent before the first OnDrag and before the release looks for a drop
        // target, so the picture is already out of the pointer's way by then.
        if (letRaysThrough) GetComponent<CanvasGroup>()->blocksRaycasts = false;
    }
    void OnDrag(PointerEventData& d) override {
        g_log.push_back("drag");
        // Keeps the picture under the pointer, so at the release it covers the slot unless it lets
        // rays through.
        GetComponent<RectTransform>()->SetPosition(d.position);
    }
    void OnEndDrag(PointerEventData&) override {
        g_log.push_back("end");
        // Restored whichever way letRaysThrough is set, so that the pointer can reach the picture
        // again. The drop has been delivered by then, since OnEndDrag is sent after OnDrop.
        GetComponent<CanvasGroup>()->blocksRaycasts = true;
    }
};
BB_REGISTER(Picture, "UiTestPicture") {
    type.Field("letRaysThrough", &Picture::letRaysThrough);
}

struct Slot : Behaviour, IDropHandler {
    Ref<GameObject> missing;
    void OnDrop(PointerEventData& d) override {
        // Logged before missing is touched, so the log shows that the drop arrived even when the
        // next line throws.
        g_log.push_back("drop on " + gameObject().name() + " of " + d.pointerDrag->name());
        missing->SetActive(false);  // throws when the designer left it out
    }
};
BB_REGISTER(Slot, "UiTestSlot") {
    type.Field("missing", &Slot::missing);
}

// Gives each test an empty log, a fixed screen size that the pixel positions below depend on, and
// an event system. The tests load their own scenes.
class EventSystemTest : public test::EngineTest {
  protected:
    EventSystemTest() {
        g_log.clear();
        Screen::SetSize(1280, 720);
        events = std::make_unique<EventSystem>(*engine);
    }
    void Listen(const std::string& path) {
        // The path is captured by value, because the listener outlives this call.
        Get<Button>(path).onClick.AddListener([path] { g_log.push_back(path); });
    }
    std::unique_ptr<EventSystem> events;
};

std::string ButtonAt(const std::string& name, const std::string& imageFields = "{}") {
    // With no anchors or position given, the button is centred: x 490..790 and y 310..410 on this
    // screen. Several of them therefore overlap fully, and only drawing order and raycast settings
    // decide which is hit. imageFields must be a complete JSON object, as it is pasted in as it
    // stands.
    return R"({ "name": ")" + name + R"(", "components": [
        { "type": "RectTransform", "fields": { "sizeDelta": [300, 100] } },
        { "type": "Image", "fields": )" +
           imageFields + R"( }, { "type": "Button" } ] })";
}

TEST_F(EventSystemTest, TheTopmostTargetTakesTheClick) {
    // The click is aimed at the centre of aimedAt, and taker is the button whose listener must
    // run. They differ where something else covers the target.
    struct Case {
        std::string what, scene, aimedAt, taker;
    };
    // The flag switches off the Canvas component, not its object, so the buttons below stay active
    // and can still be looked up.
    const auto canvas = [](const std::string& name, int order, const std::string& children,
                           bool enabled = true) {
        return R"({ "name": ")" + name + R"(", "components": [ { "type": "Canvas", "enabled": )" +
               (enabled ? "true" : "false") + R"(, "fields": { "sortingOrder": )" +
               std::to_string(order) + R"( } } ], "children": [ )" + children + " ] }";
    };
    const auto scene = [](const std::string& objects) {
        return R"({ "scene": "T", "objects": [ )" + objects + " ] }";
    };
    const Case cases[] = {
        {"the later sibling is drawn over the earlier",
         scene(canvas("C", 0, ButtonAt("Under") + "," + ButtonAt("Over"))), "C/Under", "C/Over"},
        {"an image that is no raycast target lets the click through",
         scene(canvas("C", 0,
                      ButtonAt("Under") + "," + ButtonAt("Over", R"({ "raycastTarget": false })"))),
         "C/Under", "C/Under"},
        {"a higher sorting order wins over scene order",
         scene(canvas("Front", 1, ButtonAt("X")) + "," + canvas("Back", 0, ButtonAt("Y"))),
         "Back/Y", "Front/X"},
        {"a hidden canvas takes nothing",
         scene(canvas("Front", 1, ButtonAt("X"), false) + "," + canvas("Back", 0, ButtonAt("Y"))),
         "Back/Y", "Back/Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.scene);
        // A case has two of these four buttons, so the paths absent from its scene are passed
        // over.
        for (const char* path : {"C/Under", "C/Over", "Front/X", "Back/Y"})
            if (engine->FindByPath(path, true)) Listen(path);
        g_log.clear();
        // True means that some control took the click, not that the target did; the log tells
        // which.
        EXPECT_TRUE(Pointer::Click(Obj(c.aimedAt)));
        EXPECT_EQ(g_log, std::vector<std::string>{c.taker});
    }
}

// The release compares the click handler found at the press, A, with the one under the pointer
// now, B, and sends no click when they differ.
TEST_F(EventSystemTest, ReleasingOverAnotherButtonIsNoClick) {
    Load(R"({ "scene": "T", "objects": [ { "name": "C", "components": [ { "type": "Canvas" } ],
        "children": [ )" +
         ButtonAt("A") + "," + ButtonAt("B") + R"( ] } ] })");
    Get<RectTransform>("C/B").anchoredPosition = {0, -200};  // A at y 310..410, B at 510..610
    Listen("C/A");
    Listen("C/B");
    events->PointerDown(640, 360);
    // On the way down the pointer passes y 460, in the gap between the two buttons.
    events->PointerMove(640, 460);
    events->PointerUp(640, 560);
    Frames(1);
    EXPECT_TRUE(g_log.empty());
}

// The slot on the right, the picture on the left and drawn over it once it is moved there.
std::string DragScene(bool letRaysThrough) {
    // Slot comes first, so Picture, the later sibling, is drawn over it. Their centres are at x
    // 640 + 300 = 940 and 640 - 300 = 340, both at y 360, which the raw input below uses. Spare is
    // there for the slot to switch off, so that its OnDrop does not throw.
    return R"({ "scene": "T", "objects": [ { "id": "spare", "name": "Spare" },
      { "name": "C", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Slot", "components": [
            { "type": "RectTransform", "fields": { "anchoredPosition": [300, 0], "sizeDelta": [150, 150] } },
            { "type": "Image" }, { "type": "UiTestSlot", "fields": { "missing": { "ref": "spare" } } } ] },
        { "name": "Picture", "components": [
            { "type": "RectTransform", "fields": { "anchoredPosition": [-300, 0], "sizeDelta": [100, 100] } },
            { "type": "Image" }, { "type": "CanvasGroup" },
            { "type": "UiTestPicture", "fields": { "letRaysThrough": )" +
           std::string(letRaysThrough ? "true" : "false") + R"( } } ] } ] } ] })";
}

TEST_F(EventSystemTest, DragOntoASlotGivesBeginDragDropEndInOrder) {
    // rawInput chooses between queued window events and the script's Pointer::Drag, which plays at
    // once; both must give the same sequence.
    struct Case {
        const char* what;
        bool letRaysThrough, rawInput;
        std::vector<std::string> expected;
    };
    // Both ways make five moves of 120 pixels, to x 460, 580, 700, 820 and 940. The script drag
    // makes four in its loop and the fifth in Release. The window input sends all five itself, and
    // its release at 940 adds none. The first move is already past the drag threshold of 5, so the
    // begin comes before the first drag.
    const std::vector<std::string> drags(5, "drag");
    // head is taken by value, so it can be extended and returned without touching the caller's
    // list.
    auto with = [&](std::vector<std::string> head, std::vector<std::string> tail) {
        head.insert(head.end(), drags.begin(), drags.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const Case cases[] = {
        {"script drag, picture lets rays through", true, false,
         with({"begin Picture"}, {"drop on Slot of Picture", "end"})},
        {"window input, picture lets rays through", true, true,
         with({"begin Picture"}, {"drop on Slot of Picture", "end"})},
        // The picture covers the slot at the release: the drop has nowhere to go.
        {"picture blocks rays", false, false, with({"begin Picture"}, {"end"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(DragScene(c.letRaysThrough));
        g_log.clear();
        if (c.rawInput) {
            events->PointerDown(340, 360);
            for (int i = 1; i <= 5; ++i) events->PointerMove(340 + 120 * i, 360);
            events->PointerUp(940, 360);
            EXPECT_TRUE(g_log.empty()) << "raw input waits for the frame's input step";
            Frames(1);
        } else {
            // True as soon as a drag took place, even when no slot received the drop.
            EXPECT_TRUE(Pointer::Drag(Obj("C/Picture"), Obj("C/Slot")));
        }
        EXPECT_EQ(g_log, c.expected);
        // Shows that OnEndDrag ran, also after a drag that had switched the setting off.
        EXPECT_TRUE(Get<CanvasGroup>("C/Picture").blocksRaycasts);
    }
}

// Each handler is called through the engine's Guard, so the exception from OnDrop ends that one
// call and Release goes on to send OnEndDrag.
TEST_F(EventSystemTest, AFailingDropHandlerIsOneLogLineAndTheDragStillEnds) {
    Load(DragScene(true));
    Get<Slot>("C/Slot").missing.reset();  // as a designer leaving it out would
    // Emptied after loading, so the single line counted below belongs to the drag.
    Debug::Clear();
    EXPECT_TRUE(Pointer::Drag(Obj("C/Picture"), Obj("C/Slot")));
    EXPECT_EQ(g_log.back(), "end");
    EXPECT_EQ(Debug::Texts().size(), 1u);
    EXPECT_NE(Debug::Texts()[0].find("missing"), std::string::npos) << Debug::Texts()[0];
}

TEST_F(EventSystemTest, NothingToDragOrClickIsReported) {
    Load(R"({ "scene": "T", "objects": [ { "name": "C", "components": [ { "type": "Canvas" } ],
        "children": [ { "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
                      { "name": "Off", "active": false, "components": [ { "type": "Button" } ] } ] } ] })");
    // The label's image is hit, but neither it nor the canvas above it handles clicks.
    EXPECT_FALSE(Pointer::Click(Obj("C/Label")));
    // Turned down before any press, because the object is inactive.
    EXPECT_FALSE(Pointer::Click(Obj("C/Off")));
    // The press finds no drag handler, so the moves that follow never become a drag.
    EXPECT_FALSE(Pointer::Drag(Obj("C/Label"), Obj("C")));
}

}  // namespace
}  // namespace bb
