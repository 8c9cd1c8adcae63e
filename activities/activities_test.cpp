// The picture activities: pictures dragged through the UI as a finger would, onto slots that
// take only their own picture, and the four controllers that count the drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "activities/classification_activity.h"
#include "activities/draggable_image.h"
#include "activities/frame_sequence.h"
#include "activities/label_imagewith_video.h"
#include "activities/place_in_order.h"
#include "activities/slot_handler.h"
#include "minigames/minigame_test_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/store/settings_store.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// One size serves both width and height, and the position goes into anchoredPosition in canvas
// units. std::to_string writes six decimals, so -300 becomes -300.000000, which is still a valid
// JSON number.
std::string Rect(float x, float y, float size) {
    return R"({ "type": "RectTransform", "fields": { "anchoredPosition": [)" + std::to_string(x) +
           ", " + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(size) + ", " +
           std::to_string(size) + "] } }";
}

// A picture at (x, y) canvas units from the screen's centre, hidden unless `shown`.
std::string Picture(const std::string& name, float x, float y, bool shown = true) {
    // The name doubles as the id, so slots and controllers can refer to a picture by the same
    // string that tests use in its path. The CanvasGroup is required: DraggableImage dereferences
    // it at the start and end of a drag without checking for it.
    return R"({ "id": ")" + name + R"(", "name": ")" + name + R"(", "active": )" +
           (shown ? "true" : "false") + R"(, "components": [ )" + Rect(x, y, 100) +
           R"(, { "type": "Image" }, { "type": "CanvasGroup" }, { "type": "DraggableImage" } ] })";
}

// A slot for the picture `takes`, reporting to `controller`; `item` set, it takes nothing.
std::string Slot(const std::string& name, float x, float y, const std::string& takes,
                 const std::string& controller, bool item = false) {
    // When `item` is true the slot's item field points at the controller, merely because that is
    // an object sure to exist in the scene. Slots are 140 units wide against a picture's 100.
    return R"({ "id": ")" + name + R"(", "name": ")" + name + R"(", "components": [ )" +
           Rect(x, y, 140) + R"(, { "type": "Image" }, { "type": "SlotHandler", "fields": {
           "ControllerObject": { "ref": ")" +
           controller + R"(" }, "SlottedItem": { "ref": ")" + takes + R"(" })" +
           (item ? R"(, "item": { "ref": ")" + controller + R"(" })" : "") + " } } ] }";
}

std::string Refs(const std::vector<std::string>& ids, const std::string& component = "") {
    std::string s;
    // The separator goes in front of every entry but the first, so an empty list gives []. For L0
    // and L1 without a component the result is [{ "ref": "L0" }, { "ref": "L1" }].
    for (const auto& id : ids)
        s += std::string(s.empty() ? "" : ", ") + R"({ "ref": ")" + id + "\"" +
             (component.empty() ? "" : R"(, "component": ")" + component + "\"") + " }";
    return "[" + s + "]";
}

std::string StartButton(const std::string& id, const std::string& controller,
                        const std::string& type, bool interactable = true) {
    // The click is bound by method name, so `type` must be a component that registers the
    // operation TaptooStart. The caption has to stay the first child, because LabeImage finds the
    // text to change with GetChild(0).
    return R"({ "id": ")" + id + R"(", "name": ")" + id + R"(", "components": [ )" +
           Rect(0, -300, 120) + R"(, { "type": "Image" }, { "type": "Button", "fields": {
           "interactable": )" +
           (interactable ? "true" : "false") + R"(, "onClick": [ { "target": ")" + controller +
           R"(", "component": ")" + type + R"(", "method": "TaptooStart" } ] } } ],
           "children": [ { "name": "Caption", "components": [ { "type": "Text" } ] } ] })";
}

class ActivityTest : public MiniGameTest {
  protected:
    // The board canvas holding `children`, over the level scene's controls.
    void OpenBoard(const std::string& children) {
        // The board text is parsed so that the sorting order can be set on its first component,
        // then written back as the only element of the scene array.
        auto board = nlohmann::json::parse(Board("Board", children));
        board["components"][0]["fields"]["sortingOrder"] = 5;
        OpenWith("[" + board.dump() + "]");
    }
    // The result tells whether a drag took place, not whether the slot accepted the picture: wrong
    // drops return true as well. Both names are paths below Board, so a picture already placed
    // must be addressed through its slot.
    bool Drag(const std::string& picture, const std::string& slot) {
        return events->Drag(Obj("Board/" + picture), Obj("Board/" + slot));
    }
    Vector2 Where(const std::string& path) { return Get<RectTransform>(path).position(); }
    bool Locked(const std::string& picture, const std::string& slot) {
        // Looking the picture up below the slot already requires that it was reparented. Its
        // DraggableImage must be gone too, which OnEndDrag sees to when the parent has changed.
        GameObject& p = Obj("Board/" + slot + "/" + picture);
        return !p.GetComponent<DraggableImage>() && Where(p.path()) == Where("Board/" + slot);
    }
};

// Two pictures and three slots on one counting controller: a drop is right only on the slot
// made for the picture, and only while that slot takes pictures at all.
TEST_F(ActivityTest, ARightDropLocksThePictureAndAWrongOneSendsItBack) {
    // OrderSlotLength is set far above the two right drops made here, so the controller does not
    // finish its board in the middle of the cases.
    OpenBoard(R"([ { "id": "order", "name": "Order", "components": [ { "type": "PlaceInOrder",
        "fields": { "OrderSlotLength": 99 } } ] }, )" +
              Slot("CatSlot", -300, 0, "Cat", "order") + ", " +
              Slot("DogSlot", 0, 0, "Dog", "order") + ", " +
              Slot("Closed", 300, 0, "Cat", "order", true) + ", " + Picture("Cat", -300, 150) +
              ", " + Picture("Dog", 300, 150) + " ]");
    // Taken before the first drag, since the pictures move afterwards and each wrong drop is
    // compared with these positions.
    const std::map<std::string, Vector2> home = {{"Cat", Where("Board/Cat")},
                                                 {"Dog", Where("Board/Dog")}};
    // The cases share one board and run in this order. Dog on CatSlot means something only because
    // the row before has put Cat there, and Cat cannot be dragged again once it is placed.
    struct Case {
        const char* picture;
        const char* slot;
        bool right;
    } cases[] = {
        {"Cat", "DogSlot", false},  // another picture's slot
        {"Cat", "Closed", false},   // the right name, but the slot takes nothing
        {"Cat", "CatSlot", true},
        {"Dog", "CatSlot", false},  // a slot already holding its picture still checks names
        {"Dog", "DogSlot", true},
    };
    // Running totals over the whole table, compared after every drop, so a drop counted twice or
    // on the wrong side shows at its own row. They end at 2 right and 3 wrong.
    int right = 0, wrong = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " on " + c.slot);
        ASSERT_TRUE(Drag(c.picture, c.slot));
        Frames(1);
        (c.right ? right : wrong) += 1;
        EXPECT_EQ(Get<PlaceInOrder>("Board/Order").RightDecisions, right);
        EXPECT_EQ(Get<PlaceInOrder>("Board/Order").WrongDecision, wrong);
        // The handlers of DraggableImage set DraggedItem but do not clear it, so this checks that
        // the drop itself left it empty. SlottedObject, in contrast, names the picture dropped
        // last even when the drop was wrong.
        EXPECT_FALSE(DraggableImage::DraggedItem);
        EXPECT_EQ(SlotHandler::SlottedObject->name(), c.picture);
        if (c.right) {
            EXPECT_TRUE(Locked(c.picture, c.slot));
        } else {
            // A rejected picture must still be found directly below Board, at its exact starting
            // position. It must also block raycasts again, or the pointer would pass through it
            // and it could not be picked up for the next case.
            GameObject& p = *GameObject::Find(std::string("Board/") + c.picture);
            EXPECT_EQ(p.transform().parent()->gameObject().name(), "Board");
            EXPECT_EQ(Where(p.path()), home.at(c.picture)) << "back where the drag began";
            EXPECT_TRUE(p.GetComponent<CanvasGroup>()->blocksRaycasts);
        }
    }
    EXPECT_EQ(Where("Board/CatSlot/Cat"), Where("Board/CatSlot"));
    // Guards the check above against passing for nothing: CatSlot lies 150 units below the place
    // where Cat started, so the picture really has moved.
    EXPECT_NE(Where("Board/CatSlot/Cat"), home.at("Cat"));
    // A placed picture no longer moves.
    EXPECT_FALSE(events->Drag(Obj("Board/CatSlot/Cat"), Obj("Board/DogSlot")));
    // The table holds three wrong drops, and the refused drag of the placed picture must not add a
    // fourth.
    EXPECT_EQ(Get<PlaceInOrder>("Board/Order").WrongDecision, 3);
}

TEST_F(ActivityTest, TheSlotsItemIsItsFirstChild) {
    OpenBoard(
        R"([ { "id": "order", "name": "Order", "components": [ { "type": "PlaceInOrder" } ] }, )" +
        Slot("CatSlot", 0, 0, "Cat", "order") + ", " + Picture("Cat", -300, 150) + " ]");
    // With nothing dropped yet the slot has no child and Item() is empty; after the drop the same
    // call finds the picture that was reparented to it.
    EXPECT_FALSE(Get<SlotHandler>("Board/CatSlot").Item());
    ASSERT_TRUE(Drag("Cat", "CatSlot"));
    EXPECT_EQ(Get<SlotHandler>("Board/CatSlot").Item()->name(), "Cat");
    EXPECT_TRUE(Logged("has child"));
}

// The sorting game over N pictures, each with its own slot.
class Sorting : public ActivityTest {
  protected:
    // Picture i stands right above its slot at x = -440 + 110 * i, so nine of them run from -440
    // to 440. The slots overlap by 30 units, but each centre is 110 from the next and so outside
    // its neighbour's 70-unit half width. Pictures start hidden because ShowNext is what brings
    // them up.
    void Open(int n) {
        std::string objects, ids;
        std::vector<std::string> pictures;
        for (int i = 0; i < n; ++i) {
            const std::string p = "P" + std::to_string(i);
            pictures.push_back(p);
            // Each entry ends in a comma, which is valid only because the Right, Wrong, Start and
            // Sort objects always follow in the same array.
            objects += Picture(p, -440 + 110 * i, 150, false) + ", " +
                       Slot(p + "Slot", -440 + 110 * i, -220, p, "sort") + ", ";
        }
        OpenBoard(
            "[" + objects + R"({ "id": "right", "name": "Right", "active": false },
            { "id": "wrong", "name": "Wrong", "active": false }, )" +
            StartButton("Start", "sort", "ClassificationActivity") +
            R"(, { "id": "sort", "name": "Sort", "components": [ { "type": "ClassificationActivity",
            "fields": { "AM": { "ref": "audio", "component": "AudioManager" },
            "RightImage": { "ref": "right" }, "wrongimage": { "ref": "wrong" },
            "gm": { "ref": "gm", "component": "GameManager" }, "TaptoStart": { "ref": "Start", "component": "Button" },
            "Draggables": )" +
            Refs(pictures) + " } } ] } ]");
    }
    ClassificationActivity& sort() { return Get<ClassificationActivity>("Board/Sort"); }
    // The entries of list count from 1 and the names from 0: an entry of 3 means picture P2. Once
    // every picture is placed currentIndex is past the end, so this may be called only while one
    // is left.
    std::string Current() { return "P" + std::to_string(sort().list[sort().currentIndex] - 1); }
    // Drops the picture shown now on its own slot, or on the next picture's.
    void DropCurrent(bool right) {
        // ShowNext waits 0.5 seconds before it activates the picture, and a hidden picture is of
        // no use to a drag.
        Seconds(0.6);
        const int n = static_cast<int>(sort().Draggables.size());
        // Read before the drag, because a right drop raises currentIndex. The wrong slot is the
        // next one with wraparound: among nine pictures P8 goes to P0Slot. A wrong drop needs at
        // least two pictures, since with one the next slot is its own.
        const int k = sort().list[sort().currentIndex] - 1;
        const std::string slot = "P" + std::to_string(right ? k : (k + 1) % n) + "Slot";
        ASSERT_TRUE(Drag(Current(), slot));
        Frames(1);
    }
};

TEST_F(Sorting, TheOrderHoldsEveryPictureOnce) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        for (int n : {1, 4, 9}) {
            // The seed has to be set before Open, because the controller draws its order in Start,
            // which has run by the time Open returns.
            Random::InitState(seed);
            Open(n);
            std::vector<int> order = sort().list;
            std::sort(order.begin(), order.end());
            // Sorting the order and comparing it with 1..n proves both that nothing repeats and
            // that nothing is left out; for n = 4 the sorted list must be 1, 2, 3, 4.
            std::vector<int> expected(n);
            for (int i = 0; i < n; ++i) expected[i] = i + 1;
            EXPECT_EQ(order, expected) << "seed " << seed << ", " << n << " pictures";
            // Rand keeps the latest draw, and the drawing loop stops only on a number it can use,
            // so the latest draw is the last entry.
            EXPECT_EQ(sort().Rand, sort().list.back());
        }
    }
}

TEST_F(Sorting, PicturesComeUpOneAtATime) {
    Open(3);
    EXPECT_TRUE(Active("Board/Start"));
    Tap("Board/Start");
    EXPECT_FALSE(Active("Board/Start"));
    const std::string first = Current();
    // The times bracket the two half-second steps of ShowNext. At 0.45 seconds the first picture
    // is still hidden, at 0.55 it is up, and at 1.05 the coroutine has run to its end before the
    // drop.
    Seconds(0.45);
    EXPECT_FALSE(Active("Board/" + first));
    Seconds(0.1);
    EXPECT_TRUE(Active("Board/" + first));
    Seconds(0.5);
    ASSERT_TRUE(Drag(first, first + "Slot"));
    EXPECT_TRUE(Active("Board/Right"));
    // The right drop has already moved currentIndex on, so Current() names the second picture
    // although it stays hidden for another half second.
    const std::string second = Current();
    Seconds(0.55);
    EXPECT_TRUE(Active("Board/" + second));
    EXPECT_TRUE(Active("Board/" + first + "Slot/" + first)) << "shown until the next is up";
    // Now 1.05 seconds have passed since the drop. That is beyond both steps of ShowNext, which
    // hides the first picture, and beyond the one second for which Feedback shows the Right image.
    Seconds(0.5);
    EXPECT_FALSE(Active("Board/" + first + "Slot/" + first));
    EXPECT_FALSE(Active("Board/Right"));
    DropCurrent(false);
    EXPECT_TRUE(Active("Board/Wrong"));
    EXPECT_EQ(Current(), second) << "a wrong drop keeps the picture up";
    EXPECT_TRUE(Active("Board/" + second));
}

// Eight right drops win and two wrong ones lose, as the controller's next frame sees them; with
// eight pictures the eighth completes the game first, and nothing wins it.
TEST_F(Sorting, EightRightWinTwoWrongLose) {
    // In `drops` true is a right drop and false a wrong one. The drop that ends a level stands
    // last in its row, so no drag is tried after the end.
    struct Case {
        const char* name;
        int pictures;
        std::vector<bool> drops;
        bool won, lost, completed;
    } cases[] = {
        {"eight of nine", 9, std::vector<bool>(8, true), true, false, false},
        {"seven of nine", 9, std::vector<bool>(7, true), false, false, false},
        {"eight of eight", 8, std::vector<bool>(8, true), false, false, true},
        {"one wrong", 9, {true, false, true}, false, false, false},
        {"two wrong", 9, {false, true, false}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh scene, but the recorded sounds outlive it and have to be cleared
        // for the count of win sounds to belong to this case alone.
        Audio::ClearRequests();
        Open(c.pictures);
        Tap("Board/Start");
        for (bool right : c.drops) DropCurrent(right);
        // The controller compares its counts in Update, so a few frames must pass. They also show
        // that the win sound is asked for just once while the count stays at eight.
        Frames(3);
        EXPECT_EQ(game().levelEnded(), c.won || c.lost);
        EXPECT_EQ(Played("win"), c.won ? 1u : 0u);
        EXPECT_EQ(Logged("Sort is completed"), c.completed);
        EXPECT_EQ(Active("Board/Sort"), !c.completed);
        if (c.completed) {
            EXPECT_TRUE(Active("Board/Right")) << "its sequence ended with the game";
        }
        Seconds(2.1);
        EXPECT_EQ(Success(), c.won);
        EXPECT_EQ(Failure(), c.lost);
        // Without this the completion line logged by the eight-picture case would still be found
        // by the cases after it, which expect none.
        Debug::Clear();
    }
}

// Two boards of three slots.
class Ordering : public ActivityTest {
  protected:
    // The names carry both numbers, so picture 2 of the second board is B1P2 and its slot
    // B1P2Slot. Both boards start hidden and are listed in Order; OrderSlotLength equals the three
    // slots on each.
    void SetUp() override {
        std::string boards;
        for (int b = 0; b < 2; ++b) {
            std::string items;
            for (int i = 0; i < 3; ++i) {
                const std::string p = "B" + std::to_string(b) + "P" + std::to_string(i);
                items += Picture(p, -300 + 300 * i, 150) + ", " +
                         Slot(p + "Slot", -300 + 300 * i, -220, p, "order") + ", ";
            }
            // The Spacer object does nothing but close the child list, since every item before it
            // ends in a comma.
            boards += R"({ "id": "board)" + std::to_string(b) + R"(", "name": "Board)" +
                      std::to_string(b) + R"(", "active": false, "components": [ )" +
                      Rect(0, 0, 1) + " ], \"children\": [" + items +
                      R"({ "name": "Spacer" } ] }, )";
        }
        OpenBoard("[" + boards + StartButton("Start", "order", "PlaceInOrder") +
                  R"(, { "id": "next", "name": "Next", "active": false },
            { "id": "order", "name": "Order", "components": [ { "type": "PlaceInOrder", "fields": {
              "Order": [ { "ref": "board0" }, { "ref": "board1" } ], "OrderSlotLength": 3,
              "TaptoStart": { "ref": "Start", "component": "Button" }, "NextObject": { "ref": "next" } } } ] } ])");
    }
    PlaceInOrder& order() { return Get<PlaceInOrder>("Board/Order"); }
    // Place(1, 2) drags Board1/B1P2 onto Board1/B1P2Slot. The board must be showing already.
    void Place(int board, int i) {
        const std::string p = "Board" + std::to_string(board) + "/B" + std::to_string(board) + "P" +
                              std::to_string(i);
        ASSERT_TRUE(Drag(p, p + "Slot"));
    }
};

TEST_F(Ordering, TheThirdRightDropShowsTheNextBoardAndTheSixthEndsIt) {
    Tap("Board/Start");
    Seconds(0.55);
    ASSERT_TRUE(Active("Board/Board0"));
    Place(0, 0);
    // A wrong drop between the right ones must not count towards the three that finish the board;
    // only WrongDecision goes up.
    ASSERT_TRUE(Drag("Board0/B0P1", "Board0/B0P2Slot"));
    Place(0, 1);
    EXPECT_EQ(order().WrongDecision, 1);
    Place(0, 2);
    // The switch happens in two stages: the index moves on and the count within the board returns
    // to 0 with the drop itself, while the old board stays up until the wait is over.
    EXPECT_EQ(order().OrderIndex, 1);
    EXPECT_EQ(order().currentIndex, 0);
    EXPECT_TRUE(Active("Board/Board0"));
    Seconds(0.55);
    EXPECT_TRUE(Active("Board/Board1"));
    EXPECT_FALSE(Active("Board/Board0"));
    for (int i = 0; i < 3; ++i) Place(1, i);
    // RightDecisions runs on across both boards, 3 + 3 = 6, unlike currentIndex, which starts over
    // with each board.
    EXPECT_EQ(order().RightDecisions, 6);
    EXPECT_TRUE(Logged("Order is completed"));
    EXPECT_TRUE(Active("Board/Next"));
    EXPECT_FALSE(Active("Board/Order"));
}

// The labelling boards: three pictures, the instruction on the start button, the language kept.
class Labelling : public ActivityTest {
  protected:
    // Works for both labelling controllers, which share the fields of LabeImage. The start button
    // is created not interactable, as the controller enables it once the instruction has been
    // read.
    void Open(const std::string& type, const std::string& language) {
        std::string objects;
        for (int i = 0; i < 3; ++i) {
            const std::string p = "L" + std::to_string(i);
            objects += Picture(p, -300 + 300 * i, 150) + ", " +
                       Slot(p + "Slot", -300 + 300 * i, -220, p, "label") + ", ";
        }
        // Only the video version gets these fields. The two languages use different clips so that
        // a test can tell which list was played, and the three sprites differ so that it can tell
        // which picture was described.
        const std::string video =
            type == "LabelImagewithVideo"
                ? R"(, "DescriptionEnglishAudio": [ { "asset": "sounds/win.wav" }, { "asset": "sounds/win.wav" }, { "asset": "sounds/win.wav" } ],
                   "DescriptionArabicAudio": [ { "asset": "sounds/task.wav" }, { "asset": "sounds/task.wav" }, { "asset": "sounds/task.wav" } ],
                   "DescriptionImage": { "ref": "desc", "component": "Image" },
                   "DescriptionSprites": [ { "asset": "sprites/d0.png" }, { "asset": "sprites/d1.png" }, { "asset": "sprites/d2.png" } ])"
                : "";
        OpenBoard("[" + objects + StartButton("Start", "label", type, false) + R"(,
            { "id": "next", "name": "Next", "active": false },
            { "id": "desc", "name": "Description", "active": false, "components": [ )" +
                  Rect(450, 0, 200) + R"(, { "type": "Image" } ] },
            { "id": "label", "name": "Label", "active": false, "components": [ { "type": "AudioSource", "fields": { "playOnAwake": false } },
              { "type": ")" +
                  type + R"(", "fields": { "Language": ")" + language + R"(",
              "Draggables": )" +
                  Refs({"L0", "L1", "L2"}) +
                  R"(, "Instruction": "Drop each picture on its word",
              "TaptoStart": { "ref": "Start", "component": "Button" }, "NextObject": { "ref": "next" })" +
                  video + " } } ] } ]");
        // The controller is switched on last, so its Start runs here and the eight seconds of the
        // instruction are counted from this point.
        Obj("Board/Label").SetActive(true);
        Frames(1);
    }
    std::string Caption() { return Get<Text>("Board/Start/Caption").text; }
    bool Placed(int i) {
        const std::string p = "L" + std::to_string(i);
        return Drag(p, p + "Slot");
    }
};

TEST_F(Labelling, TheInstructionStaysUpEightSecondsThenTheButtonStarts) {
    Open("LabeImage", "English");
    EXPECT_EQ(Caption(), "Drop each picture on its word");
    // Together the waits come to 8.05 seconds, just past the eight of the instruction. Before that
    // the click must be refused, because the button is not interactable yet.
    Seconds(7.9);
    EXPECT_EQ(Caption(), "Drop each picture on its word");
    EXPECT_FALSE(events->Click(Obj("Board/Start")));
    Seconds(0.15);
    EXPECT_EQ(Caption(), "Tap to Start");
    Tap("Board/Start");
    EXPECT_FALSE(Active("Board/Start"));
}

TEST_F(Labelling, EveryPicturePlacedShowsTheNextPart) {
    Open("LabeImage", "English");
    // One wrong drop comes first: it must neither complete the board nor stop L0 from being placed
    // afterwards.
    ASSERT_TRUE(Drag("L0", "L1Slot"));
    for (int i = 0; i < 3; ++i) {
        // Checked before every placement, so the next part is known to be hidden after zero, one
        // and two right drops and to appear with the third.
        EXPECT_FALSE(Active("Board/Next"));
        ASSERT_TRUE(Placed(i));
    }
    EXPECT_TRUE(Logged("L2 slotted"));
    EXPECT_TRUE(Logged("Label is completed"));
    EXPECT_TRUE(Active("Board/Next"));
    EXPECT_FALSE(Active("Board/Label"));
    EXPECT_EQ(Get<LabeImage>("Board/Label").WrongDecisions, 1);
}

// The version of the board played is the language kept for the game; the descriptions speak it.
TEST_F(Labelling, EachRightDropDescribesThePictureInTheChosenLanguage) {
    // French has neither a list of clips nor a picture to show, so its row expects silence and a
    // description that stays hidden.
    struct Case {
        const char* language;
        const char* voice;  // the clip the description plays, or none
    } cases[] = {{"English", "sounds/win.wav"}, {"Arabic", "sounds/task.wav"}, {"French", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Audio::ClearRequests();
        Open("LabelImagewithVideo", c.language);
        EXPECT_EQ(PlayerPrefs::GetString("Language"), c.language);
        // The middle picture goes first, so a description chosen by the number of drops so far
        // would show d0 instead of d1.
        ASSERT_TRUE(Placed(1));
        EXPECT_TRUE(Logged("IN PLayDescritption"));
        auto& video = Get<LabelImagewithVideo>("Board/Label");
        if (c.voice) {
            EXPECT_EQ(Audio::Count("Play", c.voice), 1u);
            // The description lasts as long as its clip, so the length is read from the loaded
            // asset and the checks fall 0.05 seconds before and after it.
            const double len = std::string(c.voice) == "sounds/win.wav"
                                   ? video.DescriptionEnglishAudio[1].length
                                   : video.DescriptionArabicAudio[1].length;
            EXPECT_TRUE(Active("Board/Description"));
            EXPECT_EQ(Get<Image>("Board/Description").sprite.path, "sprites/d1.png");
            Seconds(len - 0.05);
            EXPECT_TRUE(Active("Board/Description"));
            Seconds(0.1);
        } else {
            EXPECT_EQ(Audio::Count("Play"), 0u);
        }
        EXPECT_FALSE(Active("Board/Description"));
        ASSERT_TRUE(Placed(0));
        ASSERT_TRUE(Placed(2));
        // The last two pictures are dropped without a pause, and the next part is awaited only
        // after this wait, which leaves the final description time to finish.
        Seconds(3);
        EXPECT_TRUE(Active("Board/Next")) << "the last description ended";
        Debug::Clear();
    }
}

TEST_F(ActivityTest, AFrameSequencePlaysTheClipOfThePictureShown) {
    OpenBoard(R"([ { "id": "video", "name": "Video", "components": [ )" + Rect(0, 0, 200) +
              R"(, { "type": "Image" }, { "type": "FrameSequence", "fields": {
        "image": { "ref": "video", "component": "Image" }, "framesPerSecond": 10, "clips": [
          [ { "asset": "a0.png" }, { "asset": "a1.png" } ],
          [ { "asset": "b0.png" }, { "asset": "b1.png" }, { "asset": "b2.png" } ] ] } } ] } ])");
    Image& image = Get<Image>("Board/Video");
    // The first frame of the second clip is what selects it; the sequence has no other way of
    // being told which clip to play.
    image.sprite = {"b0.png"};
    std::vector<std::string> seen;
    // At ten frames per second each pass lasts a little over one picture. The fourth reading is
    // therefore frame 3, and 3 % 3 brings the clip back to b0.
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        seen.push_back(image.sprite.path);
        Seconds(0.1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"b0.png", "b1.png", "b2.png", "b0.png"}));
    image.sprite = {"a0.png"};
    Frames(1);
    EXPECT_EQ(image.sprite.path, "a0.png") << "another picture starts its own clip";
    // No clip begins with this picture, so half a second, enough for five frames, must leave it
    // untouched.
    image.sprite = {"still.png"};
    Seconds(0.5);
    EXPECT_EQ(image.sprite.path, "still.png") << "a picture without a clip stays";
}

}  // namespace
}  // namespace bb::test
