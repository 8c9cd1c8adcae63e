// The level progress store and the level-selection screen, on the game's own "levelselecion".
#include "frontend/levelmanager.h"

#include <gtest/gtest.h>

#include <set>

#include "frontend/frontend_test_support.h"
#include "platform/anim/animator.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tree.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

constexpr int kButtons = 18;  // three rows of six
constexpr int kBuilt = 18;    // levels with content; the rest are locked placeholders

class LevelSelection : public FrontDoorTest {
  protected:
    static std::string Button(int level) {
        return "LevelSelection/Levels/Level" + std::to_string(level);
    }
    bool Locked(int level) {
        return Sprite(Button(level)) == "sprites/lock.png" &&
               !Obj(Button(level) + "/Number").activeSelf();
    }
    bool ShowsIcon(int level) {
        return Sprite(Button(level)) == "sprites/level" + std::to_string(level) + ".png" &&
               Obj(Button(level) + "/Number").activeSelf();
    }
    // A placeholder keeps the lock whatever is stored; its number shows once it is unlocked.
    bool Shows(int level, int openlevel) {
        if (level > openlevel) return Locked(level);
        if (level <= kBuilt) return ShowsIcon(level);
        return Sprite(Button(level)) == "sprites/lock.png" &&
               Obj(Button(level) + "/Number").activeSelf();
    }
    std::vector<int> Highlighted() {
        std::vector<int> out;
        for (int n = 1; n <= kButtons; ++n) {
            auto highlight = Obj(Button(n)).GetComponent<Animator>();
            if (highlight && highlight->enabled()) out.push_back(n);
        }
        return out;
    }
};

TEST_F(LevelSelection, AFirstRunCreatesTheKeysAndUnlocksOnlyLevelOne) {
    Time::timeScale = 0;  // as a paused level might leave it
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Open("levelselecion");
    EXPECT_EQ(PlayerPrefs::GetInt("openlevel"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("key"), 1);
    EXPECT_EQ(Debug::Texts(), (std::vector<std::string>{"doesnt have key", "1"}));
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(ShowsIcon(1));
    for (int n = 2; n <= kButtons; ++n) EXPECT_TRUE(Locked(n)) << "level " << n;
    EXPECT_EQ(Highlighted(), std::vector<int>{2});  // the one after the chosen level
}

// Stored progress decides the picture of every button and which one is lit.
TEST_F(LevelSelection, PaintsStoredProgress) {
    struct Case {
        int openlevel;
        std::optional<int> key;
        std::vector<int> highlighted;
    };
    const Case cases[] = {
        {5, 3, {4}},
        {5, 5, {6}},
        {19, 18, {}},  // past the last level, which has nothing to light
        {13, 11, {12}},
        {20, 18, {}},            // beyond the last button: every button open, none lit
        {4, std::nullopt, {1}},  // "key" not yet written reads 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("openlevel " + std::to_string(c.openlevel));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("openlevel", c.openlevel);
        if (c.key) PlayerPrefs::SetInt("key", *c.key);
        Debug::Clear();
        Open("levelselecion");
        EXPECT_FALSE(Debug::Contains("doesnt have key"));
        EXPECT_EQ(Debug::Texts().back(), std::to_string(c.key.value_or(0)));
        EXPECT_EQ(PlayerPrefs::HasKey("key"), c.key.has_value())
            << "the screen does not create key alone";
        for (int n = 1; n <= kButtons; ++n) EXPECT_TRUE(Shows(n, c.openlevel)) << "level " << n;
        EXPECT_EQ(Highlighted(), c.highlighted);
    }
}

// Unlocked buttons past the end of the icon list keep the picture the scene gave them.
TEST_F(LevelSelection, ButtonsBeyondTheIconsKeepTheirPicture) {
    PlayerPrefs::SetInt("openlevel", 3);
    Load(R"({ "scene": "Few", "objects": [
      { "name": "Screen", "components": [ { "type": "levelmanager", "fields": {
          "levelIcons": [ { "asset": "sprites/level1.png" } ], "container": { "ref": "c" },
          "lockImage": { "asset": "sprites/lock.png" } } } ] },
      { "id": "c", "name": "C", "children": [
        { "name": "B1", "components": [ { "type": "Image", "fields": { "sprite": { "asset": "sprites/panel.png" } } } ],
          "children": [ { "name": "N" } ] },
        { "name": "B2", "components": [ { "type": "Image", "fields": { "sprite": { "asset": "sprites/panel.png" } } } ],
          "children": [ { "name": "N" } ] },
        { "name": "B3", "components": [ { "type": "Image", "fields": { "sprite": { "asset": "sprites/panel.png" } } } ],
          "children": [ { "name": "N" } ] },
        { "name": "B4", "components": [ { "type": "Image", "fields": { "sprite": { "asset": "sprites/panel.png" } } } ],
          "children": [ { "name": "N" } ] } ] } ] })");
    Frames(1);
    EXPECT_EQ(Sprite("C/B1"), "sprites/level1.png");
    EXPECT_EQ(Sprite("C/B2"), "sprites/panel.png");
    EXPECT_EQ(Sprite("C/B3"), "sprites/panel.png");
    EXPECT_TRUE(Obj("C/B3/N").activeSelf());
    EXPECT_EQ(Sprite("C/B4"), "sprites/lock.png");
    EXPECT_FALSE(Obj("C/B4/N").activeSelf());
}

// The buttons of the real screen pass their own level number; a locked one is turned down.
TEST_F(LevelSelection, ALockedButtonIsRefusedAnOpenOneGoesToLoading) {
    PlayerPrefs::SetInt("openlevel", 5);
    PlayerPrefs::SetInt("key", 2);
    Open("levelselecion");
    // A level without content has no button to choose it, however far the player got.
    for (int n = kBuilt + 1; n <= kButtons; ++n)
        EXPECT_FALSE(Obj(Button(n)).GetComponent<bb::Button>());
    Click(Button(6));
    Frames(1);
    EXPECT_EQ(Scene(), "levelselecion");
    EXPECT_EQ(PlayerPrefs::GetInt("key"), 2);
    Click(Button(5));
    EXPECT_EQ(PlayerPrefs::GetInt("key"), 5);
    EXPECT_EQ(Scene(), "levelselecion") << "the load takes effect from the next frame";
    Frames(1);
    EXPECT_EQ(Scene(), "Loading");
}

// A locked tile tapped shakes and comes back to its place; an open one shows the best stars
// won on it, a worse run keeping them.
TEST_F(LevelSelection, LockedTilesShakeAndOpenOnesShowTheirStars) {
    PlayerPrefs::SetInt("openlevel", 3);
    levelmanager::SetStars(1, 2);
    levelmanager::SetStars(1, 1);
    levelmanager::SetStars(2, 3);
    Open("levelselecion");
    auto gold = [&](int level) {
        int n = 0;
        for (int i = 1; i <= 3; ++i)
            if (Get<Image>(Button(level) + "/Star" + std::to_string(i)).color.b < 0.2f) ++n;
        return n;
    };
    EXPECT_EQ(gold(1), 2);
    EXPECT_EQ(gold(2), 3);
    EXPECT_EQ(gold(3), 0);
    EXPECT_FALSE(Obj(Button(4)).transform().Find("Star1")) << "no stars on a locked tile";

    auto& tile = Get<RectTransform>(Button(6));
    const Vector2 home = tile.anchoredPosition;
    Click(Button(6));
    float moved = 0;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        moved = std::max(moved, std::abs(tile.anchoredPosition.x - home.x));
    }
    EXPECT_GT(moved, 3);
    Seconds(0.5);
    EXPECT_EQ(tile.anchoredPosition, home);
}

// Three rows of six, each button whole on screen and clear of the others, of the title and of
// the mode buttons, on the reference screen and on wider phones held in landscape.
TEST_F(LevelSelection, EighteenButtonsFitTheScreen) {
    auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    const std::pair<int, int> screens[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {3200, 1440}};
    for (auto [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        Open("levelselecion");
        const ScreenRect screen = ui::ScreenArea();
        std::vector<ScreenRect> taken = {ui::RectOf(Obj("LevelSelection/Title")),
                                         ui::RectOf(Obj("LevelSelection/Modes"))};
        std::set<float> rows, columns;
        for (int n = 1; n <= kButtons; ++n) {
            const ScreenRect r = ui::RectOf(Obj(Button(n)));
            EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.width &&
                        r.y + r.height <= screen.height)
                << "level " << n;
            for (const ScreenRect& other : taken) EXPECT_FALSE(overlap(r, other)) << "level " << n;
            taken.push_back(r);
            rows.insert(r.y);
            columns.insert(r.x);
        }
        EXPECT_EQ(rows.size(), 3u);
        EXPECT_EQ(columns.size(), 6u);
    }
    Screen::SetSize(1280, 720);
}

// The lit button breathes in the picture the window draws: it swells about its centre and
// goes back once a second; the others stand still.
TEST_F(LevelSelection, TheHighlightedButtonPulsesWhereItIsDrawn) {
    Open("levelselecion");  // level 1 chosen last: level 2 is lit
    auto drawn = [&](int level) {
        for (const UiElement& e : ui::Elements())
            if (e.object == &Obj(Button(level))) return e.rect;
        return ScreenRect{};
    };
    const ScreenRect lit = drawn(2), still = drawn(3);
    ASSERT_GT(lit.width, 0);
    const struct {
        double after;  // seconds since the screen opened
        float scale;
    } cases[] = {{0.25, 1.06f}, {0.5, 1.12f}, {1.0, 1.0f}, {1.5, 1.12f}};
    double now = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        Seconds(c.after - now);
        now = c.after;
        const ScreenRect r = drawn(2);
        EXPECT_NEAR(r.width / lit.width, c.scale, 0.01);
        EXPECT_NEAR(r.height / lit.height, c.scale, 0.01);
        EXPECT_NEAR(r.center().x, lit.center().x, 0.01);
        EXPECT_NEAR(r.center().y, lit.center().y, 0.01);
        EXPECT_EQ(drawn(3).width, still.width);
    }
}

TEST_F(LevelSelection, HoldingTheBackKeyReturnsToTheMenu) {
    Open("levelselecion");
    Frames(5);
    EXPECT_EQ(Scene(), "levelselecion");
    Input::QueueKey("Escape", true);
    Frames(2);
    EXPECT_EQ(Scene(), "Menu");
}

// The static operations, reached by name as a scene button or a delayed call would reach them.
class ProgressStore : public FrontDoorTest {
  protected:
    void Call(const char* op, int arg) {
        Load(
            R"({ "scene": "Any", "objects": [ { "name": "Store", "components": [ { "type": "levelmanager" } ] } ] })");
        Obj("Store").SendMessage(op, Value(arg));
    }
};

TEST_F(ProgressStore, ChoosingALevelNeedsItUnlocked) {
    struct Case {
        const char* op;
        int level;
        int key;            // stored afterwards
        std::string scene;  // running the frame after
    };
    const Case cases[] = {
        {"setupLevel", 4, 2, "Any"},
        {"setupLevel", 3, 3, "Loading"},
        {"setupLevel", 1, 1, "Loading"},
        {"setLevel", 4, 2, "Any"},
        {"setLevel", 3, 3, "characterselection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.level));
        PlayerPrefs::SetInt("openlevel", 3);
        PlayerPrefs::SetInt("key", 2);
        Call(c.op, c.level);
        EXPECT_EQ(PlayerPrefs::GetInt("key"), c.key);
        Frames(1);
        EXPECT_EQ(Scene(), c.scene);
    }
}

TEST_F(ProgressStore, UnlockingOnlyEverRaises) {
    struct Case {
        int levelNo;
        int openlevel;
        bool logged;
    };
    // Past the last level that has content (18) there is nothing to open.
    const Case cases[] = {
        {3, 5, false}, {5, 5, false}, {6, 6, true}, {18, 18, true}, {19, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNo);
        PlayerPrefs::SetInt("openlevel", 5);
        Debug::Clear();
        Call("UpdateLevel", c.levelNo);
        EXPECT_EQ(PlayerPrefs::GetInt("openlevel"), c.openlevel);
        EXPECT_EQ(Debug::Texts(), c.logged ? std::vector<std::string>{std::to_string(c.levelNo)}
                                           : std::vector<std::string>{});
        Frames(1);
        EXPECT_EQ(Scene(), "Any");
    }
}

TEST_F(ProgressStore, GetLevelReadsTheStoredChoice) {
    EXPECT_EQ(levelmanager::GetLevel(), 0);
    PlayerPrefs::SetInt("openlevel", 4);
    EXPECT_EQ(levelmanager::GetLevel(), 0);
    PlayerPrefs::SetInt("key", 4);
    EXPECT_EQ(levelmanager::GetLevel(), 4);
}

}  // namespace
}  // namespace bb::test
