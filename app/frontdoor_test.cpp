// The game's front door end to end: the brumbolt program on the game's own scenes, driven by
// scripts as a player's fingers would, from an empty data folder unless a test stores progress
// first.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/options.h"
#include "app/played_run.h"
#include "platform/store/settings_store.h"
#include "tests/picture.h"
#include "tests/testkit.h"

namespace bb::app {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class FrontDoor : public ::testing::Test {
  protected:
    test::TempDir dir{"brumbolt-frontdoor"};
    fs::path data = dir / "data";

    Outcome Play(const std::string& scene, const std::string& script, const std::string& more) {
        std::ofstream(dir / "script.txt") << script;
        const std::string dump = (dir / "dump.json").string();
        fs::remove(dump);
        const std::string cmd = std::string(BB_BRUMBOLT) + " --headless --scene " + scene +
                                " --data-dir " + data.string() + " --script " +
                                (dir / "script.txt").string() + " --dump " + dump + " " + more +
                                " 2>&1";
        return Outcome::Run(cmd, dump);
    }
    // The store as the next run will find it.
    int Stored(const std::string& key) { return SettingsStore(data.string()).GetInt(key); }
    bool HasStored(const std::string& key) { return SettingsStore(data.string()).HasKey(key); }
    void Store(const std::string& key, int value) {
        SettingsStore(data.string()).SetInt(key, value);
    }
};

constexpr int kButtons = 18;  // three rows of six
constexpr int kBuilt = 18;    // levels with content; the rest are locked placeholders

std::string LevelButton(int n) {
    return "LevelSelection/Levels/Level" + std::to_string(n);
}

// What the level selection shows of level n: its icon and number when unlocked, the lock
// otherwise; a placeholder keeps the lock and shows its objective whatever is stored.
void ExpectButton(const Outcome& r, int n, bool unlocked) {
    SCOPED_TRACE("level " + std::to_string(n));
    const json* image = r.Component(LevelButton(n), "Image");
    const json* number = r.Object(LevelButton(n) + "/Number");
    ASSERT_TRUE(image && number);
    const bool icon = unlocked && n <= kBuilt;
    EXPECT_EQ((*image)["fields"]["sprite"]["asset"],
              icon ? "sprites/level" + std::to_string(n) + ".png" : "sprites/lock.png");
    EXPECT_EQ((*number)["activeSelf"], unlocked);
    const json* objective = r.Object(LevelButton(n) + "/Objective");
    EXPECT_EQ(objective != nullptr, n > kBuilt);
    if (objective) {
        EXPECT_EQ((*objective)["activeInHierarchy"], true);
    }
    EXPECT_EQ(r.Component(LevelButton(n), "Button") != nullptr, n <= kBuilt);
}

TEST_F(FrontDoor, AFirstRunFromTheMenuToTheFirstLevel) {
    // Play: the interstitial, then the level selection creates the progress keys.
    Outcome menu = Play("Menu", "at 0.1 click MenuCanvas/Play\n", "--seconds 0.5");
    ASSERT_EQ(menu.code, 0) << menu.out;
    EXPECT_EQ(menu.dump["scene"], "levelselecion");
    EXPECT_TRUE(menu.Logged("Ads: interstitial at placement 3")) << menu.out;
    EXPECT_TRUE(menu.Logged("doesnt have key")) << menu.out;
    EXPECT_EQ(Stored("openlevel"), 1);
    EXPECT_EQ(Stored("key"), 1);
    EXPECT_FALSE(HasStored("clowns"));
    for (int n = 1; n <= kButtons; ++n) ExpectButton(menu, n, n == 1);
    EXPECT_EQ((*menu.Component(LevelButton(2), "Animator"))["enabled"], true);

    // A locked level does nothing; the first one goes through the loading screen into the level.
    Outcome locked =
        Play("levelselecion", "at 0.1 click " + LevelButton(3) + "\n", "--seconds 0.5");
    ASSERT_EQ(locked.code, 0) << locked.out;
    EXPECT_EQ(locked.dump["scene"], "levelselecion");
    EXPECT_FALSE(locked.Logged("doesnt have key"));
    EXPECT_EQ(Stored("key"), 1);

    Store("key", 7);  // as if another level had been chosen before: the click chooses anew
    Store("openlevel", 1);
    Outcome level = Play("levelselecion", "at 0.1 click " + LevelButton(1) + "\n", "--seconds 1");
    ASSERT_EQ(level.code, 0) << level.out;
    EXPECT_EQ(Stored("key"), 1);
    EXPECT_TRUE(level.Logged("Pro :0")) << level.out;
    EXPECT_TRUE(level.Logged("Level1")) << level.out;
    EXPECT_EQ(level.dump["scene"], "1");
    for (int n = 1; n <= 12; ++n) {
        const json* group = level.Object("Levels/Level" + std::to_string(n));
        ASSERT_TRUE(group) << n;
        EXPECT_EQ((*group)["activeSelf"], n == 1) << n;
    }
}

// The first three levels played from the level selection as a player's fingers would: the
// walk with the chief's dialogue and the crate smashed through the action button, the drive
// through the garage gate and the lift pad to the roof, and the race, won by driving off at
// once and lost by waiting at the start. The first two are lost by standing still until their
// first objective's time is up. Play begins with OK 11 s into the run.
TEST_F(FrontDoor, TheFirstThreeLevelsPlayFromTheLevelSelectionToTheirPopups) {
    struct Case {
        int level;
        std::string script;
        bool won;
        std::string logged;  // a line only this way through the level writes
        int seconds = 36;
        std::string reason = "The rival got there first";  // under a failure popup's title
    };
    const std::string start = "at 0.1 click " + std::string("LevelSelection/Levels/Level");
    const std::string ok = "at 11 click PopCanvas/StartOK\n";
    const Case cases[] = {
        {1,
         ok + "at 11.1 key W down\nat 14 key W up\n"  // to the tower, the chief talks
              "at 23.5 key W down\nat 27.4 key W up\nat 27.5 key D down\nat 28.4 key D up\n"
              "at 28.8 click HUD/ActionButton\n",  // smash the crate
         true, "Monster"},
        {2,
         ok + "at 11.5 place Monster 6 1.5 -19.8\nat 12.5 click PlayerControls/SitInCar\n"
              "at 14 key W down\nat 19 key W up\nat 19 key S down\nat 20 key S up\n"
              "at 21.5 click VehicleCanvas/GetOutOfCar\nat 23 place Monster 2.8 1.5 40\n",
         true, "enter"},
        {3, ok + "at 11.5 key W down\n", true, "In Trigger Enter with right playerVehicle"},
        {3, ok, false, "Rival"},
        {1, ok, false, "Level1", 75, "Time is up"},  // the walk to the tower takes 60 s at most
        {2, ok, false, "Level2", 60, "Time is up"},  // 45 s to get into the car
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.won ? " won" : " lost"));
        Store("openlevel", 3);
        Store("p1", 1);  // the tutorial was seen on an earlier run
        Outcome r = Play("levelselecion", start + std::to_string(c.level) + "\n" + c.script,
                         "--seconds " + std::to_string(c.seconds));
        ASSERT_EQ(r.code, 0) << r.out;
        ASSERT_EQ(r.dump["scene"], "1");
        EXPECT_TRUE(r.Logged(c.logged)) << r.out;
        EXPECT_EQ((*r.Object("PopCanvas/LevelUpPopup"))["activeSelf"], c.won) << r.out;
        EXPECT_EQ((*r.Object("PopCanvas/LevelFailPopup"))["activeSelf"], !c.won) << r.out;
        if (!c.won) {
            EXPECT_EQ((*r.Component("PopCanvas/LevelFailPopup/Reason", "Text"))["fields"]["text"],
                      c.reason);
            EXPECT_EQ(Stored("openlevel"), 3) << "a failure unlocks nothing";
        }
        EXPECT_EQ((*r.Component("PlayerControls", "Canvas"))["enabled"], false)
            << "no controls under the popup";
        if (c.won) {
            EXPECT_EQ((*r.Object("PopCanvas/LevelUpPopup/Star3"))["activeSelf"], true);
            EXPECT_EQ(Stored("stars" + std::to_string(c.level)), 3) << "kept for the level tile";
            EXPECT_EQ(Stored("openlevel"), std::max(3, c.level + 1));
        }
    }
}

// The same script a second later: a run that pages through the tutorial first.
std::string Later(const std::string& script, double by) {
    std::istringstream in(script);
    std::string out, at, rest;
    double t = 0;
    while (in >> at >> t && std::getline(in, rest))
        out += "at " + std::to_string(t + by) + rest + "\n";
    return out;
}

// From an empty data folder: level 1 with its tutorial pages, levels 2 to 5 played through,
// and then level 6: walk into the shop and buy three
// party things at the counter, stepping out and back in for each. The coins the five wins paid
// buy them; a run that stands still fails the walk to the shop instead.
TEST_F(FrontDoor, WinningTheFirstFiveLevelsPaysForTheShoppingOfLevelSix) {
    const std::string start = "at 0.1 click LevelSelection/Levels/Level";
    const std::string ok = "at 11 click PopCanvas/StartOK\n";
    const std::string tutorial =
        "at 0.5 click Levels/Level1/Tutorial/Next\nat 0.7 click Levels/Level1/Tutorial/Next\n"
        "at 0.9 click Levels/Level1/Tutorial/Next\n";
    const std::string level1 =
        "at 11 click PopCanvas/StartOK\nat 11.1 key W down\nat 14 key W up\n"
        "at 23.5 key W down\nat 27.4 key W up\nat 27.5 key D down\nat 28.4 key D up\n"
        "at 28.8 click HUD/ActionButton\n";
    const std::string buy = "click Levels/Level6/ShopCanvas/BuyPopup/Yes\n";
    const std::string level6 = ok + "at 11.1 key W down\nat 14 key W up\nat 14.5 " + buy +
                               "at 15 place Monster 4 1.5 -13\nat 15.5 key W down\n"
                               "at 17.9 key W up\nat 18.2 " +
                               buy +
                               "at 18.5 place Monster 4 1.5 -13\nat 19 key W down\n"
                               "at 21.4 key W up\nat 21.7 " +
                               buy;
    std::string fight;  // level 5: stomp and punch as each comes back, until five cars are wrecks
    for (double t = 11.2; t < 66; t += 1.85)
        fight += "at " + std::to_string(t) + " click PlayerControls/Attacks/Attack2\nat " +
                 std::to_string(t + 0.05) + " click PlayerControls/Attacks/Attack1\n";
    struct Step {
        int level;
        std::string script;
        double seconds;
    };
    const Step steps[] = {
        {1, tutorial + Later(level1, 1), 37},
        {2,
         ok + "at 11.5 place Monster 6 1.5 -19.8\nat 12.5 click PlayerControls/SitInCar\n"
              "at 14 key W down\nat 19 key W up\nat 19 key S down\nat 20 key S up\n"
              "at 21.5 click VehicleCanvas/GetOutOfCar\nat 23 place Monster 2.8 1.5 40\n",
         36},
        {3, ok + "at 11.5 key W down\n", 36},
        {4,
         "at 12 click PopCanvas/StartOK\nat 12.5 place Monster 14 1.5 11\nat 13 key W down\n"
         "at 15 key W up\n",
         24},
        {5, ok + fight, 70},
    };
    int coins = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("level " + std::to_string(s.level));
        Outcome r = Play("levelselecion", start + std::to_string(s.level) + "\n" + s.script,
                         "--seconds " + std::to_string(s.seconds) + " --seed 6");
        ASSERT_EQ(r.code, 0) << r.out;
        ASSERT_EQ((*r.Object("PopCanvas/LevelUpPopup"))["activeSelf"], true) << r.out;
        // Unlock and coins were stored together, before the popup came up.
        EXPECT_EQ(Stored("openlevel"), s.level + 1);
        EXPECT_GT(Stored("MoneyAmount"), coins);
        coins = Stored("MoneyAmount");
    }
    EXPECT_EQ(Stored("p1"), 1);
    ASSERT_GE(coins, 3 * 20);

    // Standing still at the start: the walk to the shop runs out of time, nothing is spent.
    Outcome lost = Play("levelselecion", start + "6\n" + ok, "--seconds 44 --seed 6");
    ASSERT_EQ(lost.code, 0) << lost.out;
    EXPECT_EQ((*lost.Object("PopCanvas/LevelFailPopup"))["activeSelf"], true) << lost.out;
    EXPECT_EQ(Stored("openlevel"), 6);
    EXPECT_EQ(Stored("MoneyAmount"), coins);

    Outcome won = Play("levelselecion", start + "6\n" + level6, "--seconds 25 --seed 6");
    ASSERT_EQ(won.code, 0) << won.out;
    EXPECT_EQ((*won.Object("Levels/Level6/Shop/Bag"))["activeSelf"], true) << won.out;
    EXPECT_EQ((*won.Object("PopCanvas/LevelUpPopup"))["activeSelf"], true) << won.out;
    const json* paid = won.Component("PopCanvas/LevelUpPopup/Coins", "Text");
    ASSERT_TRUE(paid);
    const int reward = std::stoi((*paid)["fields"]["text"].get<std::string>().substr(1));
    EXPECT_EQ(Stored("MoneyAmount"), coins - 3 * 20 + reward);
    EXPECT_EQ(Stored("openlevel"), 7);
}

// The main menu shows the stored balance, and its share button takes a tap.
TEST_F(FrontDoor, TheMenuShowsTheBalanceAndHasAShareButton) {
    Store("MoneyAmount", 70);
    Outcome r = Play("Menu", "at 0.1 click MenuCanvas/Share\n", "--seconds 0.5");
    ASSERT_EQ(r.code, 0) << r.out;
    const json* amount = r.Component("MenuCanvas/Coins/Amount", "Text");
    ASSERT_TRUE(amount);
    EXPECT_EQ((*amount)["fields"]["text"], "70");
}

// The two fighting levels from the level selection, the monster standing where it starts and
// striking with the stomp and the punch as each comes back. In level 5 the gang's cars brake by
// the monster and five wrecks win; left alone, the timer runs out. In level 12 the fighters'
// three waves walk up and fall, ten kills win; a monster that never strikes has its health bar
// emptied.
TEST_F(FrontDoor, TheFightingLevelsAreWonOnTheTallyAndLostOnTheTimerOrTheHealthBar) {
    auto fight = [](double until) {
        std::string s;
        for (double t = 11.2; t < until; t += 1.85)
            s += "at " + std::to_string(t) + " click PlayerControls/Attacks/Attack2\nat " +
                 std::to_string(t + 0.05) + " click PlayerControls/Attacks/Attack1\n";
        return s;
    };
    struct Case {
        int level;
        std::string script;
        bool won;
        double seconds;
        std::string tally, tallyText;  // the HUD text of the level's tally at the end
        bool barEmpty;
        std::string reason;  // under the failure popup's title
    };
    const std::string ok = "at 11 click PopCanvas/StartOK\n";
    const Case cases[] = {
        {5, ok + fight(66), true, 70, "HUD/Cars", "5/5", false, ""},
        {5, ok, false, 105, "HUD/Cars", "0/5", false, "Time is up"},
        {12, ok + fight(37), true, 42, "HUD/Kills", "10/10", false, ""},
        {12, ok, false, 45, "HUD/Kills", "0/10", true, "Your health ran out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.won ? " won" : " lost"));
        Store("openlevel", 12);
        Outcome r = Play("levelselecion", "at 0.1 click " + LevelButton(c.level) + "\n" + c.script,
                         "--seed 7 --seconds " + std::to_string(c.seconds));
        ASSERT_EQ(r.code, 0) << r.out;
        ASSERT_EQ(r.dump["scene"], "1");
        EXPECT_EQ((*r.Object("PopCanvas/LevelUpPopup"))["activeSelf"], c.won) << r.out;
        EXPECT_EQ((*r.Object("PopCanvas/LevelFailPopup"))["activeSelf"], !c.won) << r.out;
        EXPECT_EQ((*r.Component(c.tally, "Text"))["fields"]["text"], c.tallyText);
        if (!c.won) {
            EXPECT_EQ((*r.Component("PopCanvas/LevelFailPopup/Reason", "Text"))["fields"]["text"],
                      c.reason);
        }
        const double bar =
            (*r.Component("HUD/HealthBar/Fill", "Image"))["fields"]["fillAmount"].get<double>();
        EXPECT_EQ(bar == 0, c.barEmpty) << bar;
        EXPECT_EQ((*r.Object("PlayerControls/Attacks"))["activeSelf"], true);
        if (c.won) {
            EXPECT_EQ((*r.Object("PopCanvas/LevelUpPopup/Star3"))["activeSelf"], true);
            // Unlocking stops at the last level that has content.
            int last = 0;
            while (std::filesystem::exists(std::string(BB_SOURCE_DIR) +
                                           "/assets/templates/levels/level" +
                                           std::to_string(last + 1) + ".json"))
                ++last;
            EXPECT_EQ(Stored("openlevel"), std::max(12, std::min(c.level + 1, last)));
        }
    }
}

// The dark house from the level selection: the torch on, each item found, picked up and taken
// in hand in turn, used at its place, the lights back and the box brought to the friend; every
// objective counts and the level is won. Left standing in the dark, the key's timer runs out.
TEST_F(FrontDoor, TheDarkHouseIsWonAlongTheItemChainAndLostOnTheTimer) {
    // "@" is the level's own canvas.
    std::string walk =
        "at 11 click PopCanvas/StartOK\n"
        "at 12 click @TorchOn\n"
        "at 12.5 place Monster -27 1.5 3\n"
        "at 13.5 click @PickKey\n"
        "at 14 click @Bag\n"
        "at 14.5 click @InventoryPanel/Key\n"
        "at 15 place Monster -25 1.5 5.6\n"
        "at 16 click @Hand\n"
        "at 17 place Monster -27 1.5 10\n"
        "at 18 click @PickSpear\n"
        "at 18.5 click @Bag\n"
        "at 19 click @InventoryPanel/Spear\n"
        "at 19.5 place Monster -22 1.5 13\n"
        "at 20.5 click @PickAxe\n"
        "at 21 click @Bag\n"
        "at 21.5 click @InventoryPanel/Axe\n"
        "at 22 place Monster -12 1.5 3\n"
        "at 23 click @PickFirstAid\n"
        "at 23.5 click @Bag\n"
        "at 24 click @InventoryPanel/FirstAid\n"
        "at 24.5 place Monster -17 1.5 11\n"
        "at 25.5 click @FirstAidAction\n"
        "at 26 place Monster -11.5 1.5 13\n"
        "at 27 click @PickFuse\n"
        "at 27.5 click @Bag\n"
        "at 28 click @InventoryPanel/Fuse\n"
        "at 28.5 place Monster -11.5 1.5 4.5\n"
        "at 29.5 click @FuseButton\n"
        "at 30 place Monster -25 1.5 12\n"
        "at 31 click @PickBowl\n"
        "at 31.5 click @Bag\n"
        "at 32 click @InventoryPanel/Bowl\n"
        "at 32.5 place Monster -16 1.5 9.5\n"
        "at 33.5 click @Drop\n"
        "at 37 place Monster -17 1.5 3\n"
        "at 37.5 click @Bag\n"
        "at 38 click @InventoryPanel/FirstAid\n"
        "at 39 click @Last\n";
    for (size_t at; (at = walk.find('@')) != std::string::npos;)
        walk.replace(at, 1, "Levels/Level8/DarkCanvas/");
    const std::string ok = "at 11 click PopCanvas/StartOK\n";
    struct Case {
        std::string script;
        bool won;
        double seconds;
    };
    const Case cases[] = {{walk, true, 41}, {ok, false, 58}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won ? "won" : "lost");
        Store("openlevel", 12);
        Outcome r = Play("levelselecion", "at 0.1 click " + LevelButton(8) + "\n" + c.script,
                         "--seed 8 --seconds " + std::to_string(c.seconds));
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_EQ((*r.Object("PopCanvas/LevelUpPopup"))["activeSelf"], c.won) << r.out;
        EXPECT_EQ((*r.Object("PopCanvas/LevelFailPopup"))["activeSelf"], !c.won) << r.out;
        const json* manager = r.Component("Levels/Level8/LevelManager", "LevelManager");
        ASSERT_TRUE(manager);
        // The last mission wins the level and then reports its objective, which an ended level
        // no longer counts: all ten before it are.
        EXPECT_EQ((*manager)["fields"]["ObjectiveCompleted"], c.won ? 10 : 0);
        EXPECT_EQ((*r.Object("Levels/Level8/Power/HouseLights"))["activeSelf"], c.won);
    }
}

// In the dark house with the torch on, the beam lights the floor ahead of the monster while the
// rooms around it stay dark. Long frames: the picture is of where things stand, not how they got
// there.
TEST_F(FrontDoor, TheTorchLightsAConeInTheDarkHouse) {
    Store("openlevel", 12);
    std::ofstream(dir / "shot.txt") << "at 0.1 click " << LevelButton(8)
                                    << "\nat 11 click PopCanvas/StartOK\n"
                                       "at 12 click Levels/Level8/DarkCanvas/TorchOn\n"
                                       "at 12.5 place Monster -27 1.5 3\n";
    const std::string file = (dir / "dark.png").string();
    const auto run =
        test::RunCommand(std::string(BB_BRUMBOLT) + " --screenshot " + file +
                         " --seconds 14 --dt 0.1 --scene levelselecion --data-dir " +
                         data.string() + " --script " + (dir / "shot.txt").string() + " 2>&1");
    ASSERT_EQ(run.code, 0) << run.out;
    test::Picture pic(file);
    ASSERT_TRUE(pic.ok()) << pic.error();
    // The share of bright pixels in a box of the picture.
    auto bright = [&](int x0, int x1, int y0, int y1) {
        int lit = 0, all = 0;
        for (int x = x0; x < x1; x += 4)
            for (int y = y0; y < y1; y += 4, ++all)
                if (test::Pixel p = pic.At(x, y); p.r + p.g + p.b > 420) ++lit;
        return static_cast<double>(lit) / all;
    };
    // Seen over the monster's shoulder, the beam lies just ahead of it.
    EXPECT_GT(bright(450, 720, 430, 480), 0.12) << "the beam on the floor";
    EXPECT_LT(bright(800, 1000, 500, 640), 0.02) << "the dark room beside it";
    EXPECT_LT(bright(380, 440, 560, 640), 0.02) << "the dark floor left of the beam";
}

// Three frames into the loading screen: drawn once, the load started, its first stage (progress
// 0.1) shown three times over.
TEST_F(FrontDoor, TheLoadingBarRunsAheadOfTheLoad) {
    Outcome r = Play("Loading", "", "--frames 3");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("[t=0.033 f=2] Pro :0\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.dump["scene"], "Loading");
    const json* bar = r.Component("LoadingCanvas/Bar/Fill", "Image");
    ASSERT_TRUE(bar);
    EXPECT_NEAR((*bar)["fields"]["fillAmount"].get<double>(), 0.3, 1e-6);
}

TEST_F(FrontDoor, StoredProgressUnlocksAndLightsTheNextLevel) {
    Store("openlevel", 5);
    Store("key", 3);
    Outcome r = Play("levelselecion", "", "--seconds 0.2");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(r.Logged("doesnt have key"));
    EXPECT_TRUE(r.Logged("3"));
    for (int n = 1; n <= kButtons; ++n) {
        ExpectButton(r, n, n <= 5);
        if (const json* highlight = r.Component(LevelButton(n), "Animator")) {
            EXPECT_EQ((*highlight)["enabled"], n == 4) << n;
        }
    }

    Outcome back = Play("levelselecion", "at 0.2 key Escape down\n", "--seconds 0.5");
    ASSERT_EQ(back.code, 0) << back.out;
    EXPECT_EQ(back.dump["scene"], "Menu");
}

// Progress made before the game had eighteen levels, in the store file as that game left it:
// the stored numbers still mean the same levels.
TEST_F(FrontDoor, ProgressStoredByTheTwelveLevelGameKeepsItsMeaning) {
    struct Case {
        int openlevel, key;
        int lit;  // the button lit as the next to play, 0 for none
    };
    const Case cases[] = {
        {9, 7, 8}, {13, 13, 14},  // the last of the twelve won and its next-level button pressed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("openlevel " + std::to_string(c.openlevel));
        fs::remove_all(data);
        fs::create_directories(data);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data / "settings.db").c_str(), &db), SQLITE_OK);
        const std::string sql =
            "PRAGMA journal_mode = WAL;"
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value BLOB) "
            "WITHOUT ROWID;"
            "INSERT INTO settings VALUES('openlevel', 'int', " +
            std::to_string(c.openlevel) + "), ('key', 'int', " + std::to_string(c.key) + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        Outcome r = Play("levelselecion", "at 0.1 click " + LevelButton(7) + "\n", "--seconds 1");
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_FALSE(r.Logged("doesnt have key"));
        EXPECT_TRUE(r.Logged(std::to_string(c.key))) << r.out;
        EXPECT_EQ(Stored("openlevel"), c.openlevel);
        EXPECT_TRUE(r.Logged("Level7")) << r.out;
        EXPECT_EQ(r.dump["scene"], "1");
        EXPECT_EQ((*r.Object("Levels/Level7"))["activeSelf"], true);
        EXPECT_EQ(Stored("key"), 7);

        Store("key", c.key);
        Outcome shown = Play("levelselecion", "", "--seconds 0.2");
        ASSERT_EQ(shown.code, 0) << shown.out;
        for (int n = 1; n <= kButtons; ++n) {
            ExpectButton(shown, n, n <= c.openlevel);
            if (const json* highlight = shown.Component(LevelButton(n), "Animator")) {
                EXPECT_EQ((*highlight)["enabled"], n == c.lit) << n;
            }
        }
    }
}

TEST_F(FrontDoor, ExitAsksNoClosesYesQuits) {
    const std::string exitThenNo =
        "at 0.1 click MenuCanvas/Exit\nat 0.3 click MenuCanvas/ExitPopup/Panel/No\n";
    struct Case {
        double seconds;
        bool popupUp;
    };
    for (Case c : {Case{0.2, true}, Case{1.25, true}, Case{1.35, false}}) {
        Outcome r = Play("Menu", exitThenNo, "--seconds " + std::to_string(c.seconds));
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_TRUE(r.Logged("Ads: interstitial at placement 0")) << r.out;
        EXPECT_EQ((*r.Object("MenuCanvas/ExitPopup"))["activeSelf"], c.popupUp) << c.seconds;
    }
    Outcome yes =
        Play("Menu", "at 0.1 click MenuCanvas/Exit\nat 0.2 click MenuCanvas/ExitPopup/Panel/Yes\n",
             "--seconds 5");
    EXPECT_EQ(yes.code, 0) << yes.out;
    EXPECT_TRUE(yes.Logged("Application.Quit")) << yes.out;
    EXPECT_LT(yes.dump["time"].get<double>(), 0.3) << "the run ended at the yes";
}

TEST_F(FrontDoor, ModeButtonsStoreTheModeAndGoToLoading) {
    struct Case {
        std::string button;
        int clowns;
    };
    const Case cases[] = {{"Easy", 2}, {"Medium", 3}, {"Difficult", 4}};
    for (const Case& c : cases) {
        Outcome r = Play("characterselection", "at 0.1 click ModeSelection/" + c.button + "\n",
                         "--seconds 0.15");
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(Stored("clowns"), c.clowns);
        EXPECT_EQ(r.dump["scene"], "Loading") << c.button;
        EXPECT_EQ(r.Logged("clicked"), c.button == "Easy");
    }
}

TEST_F(FrontDoor, TheSettingsOfTheAdsAndTheStorePage) {
    Outcome host = Play("Menu", "", "--frames 1 --store-host https://elsewhere.example/x");
    EXPECT_EQ(host.code, 0);
    EXPECT_TRUE(
        host.Logged("Store host 'https://elsewhere.example/x' is not a bare host name; the store "
                    "page stays at play.google.com"))
        << host.out;
    EXPECT_EQ(Play("Menu", "", "--frames 1 --store-host mirror.example").out.find("Store host"),
              std::string::npos);

    Options o = ParseOptions({"--ads", "2,3", "--store-host=store.example"}, "assets");
    EXPECT_EQ(o.rewardedAds, (std::set<int>{2, 3}));
    EXPECT_EQ(o.storeHost, "store.example");
    EXPECT_TRUE(ParseOptions({}, "assets").rewardedAds.empty());
    EXPECT_EQ(ParseOptions({}, "assets").adCap, 90);
    EXPECT_EQ(ParseOptions({"--ad-cap", "0"}, "assets").adCap, 0);
    for (const char* bad : {"5", "2,,3", "x", "", "2,3,", "-1", "23"}) {
        try {
            ParseOptions({"--ads", bad}, "assets");
            ADD_FAILURE() << "accepted --ads '" << bad << "'";
        } catch (const UsageError& e) {
            EXPECT_EQ(e.what(), "--ads needs placement numbers 0 to 4 separated by commas, got '" +
                                    std::string(bad) + "'");
        }
    }
}

// The placeholder advert covers the game in the window while it plays.
TEST_F(FrontDoor, TheWindowShowsThePlaceholderAdvert) {
    using test::Pixel;
    std::ofstream(dir / "script.txt") << "at 0.1 click MenuCanvas/Exit\n";
    const std::string shot = (dir / "shot.png").string();
    auto take = [&](const char* seconds, const std::vector<std::pair<int, int>>& at) {
        std::vector<Pixel> out;
        const std::string cmd = std::string(BB_BRUMBOLT) + " --screenshot " + shot + " --seconds " +
                                seconds + " --scene Menu --data-dir " + data.string() +
                                " --script " + (dir / "script.txt").string() + " > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return out;
        test::Picture pic(shot);
        if (!pic.ok()) return out;
        for (auto [x, y] : at) out.push_back(pic.At(x, y));
        return out;
    };
    // The title's letters, the advert's progress bar at the bottom, the popup's no button.
    const std::vector<std::pair<int, int>> spots = {{470, 130}, {10, 714}, {780, 440}};
    auto during = take("0.5", spots);
    ASSERT_EQ(during.size(), spots.size());
    EXPECT_LT(during[0].r, 40) << "the cover hides the menu";
    EXPECT_GT(during[1].r, 200) << "the advert's bar";
    EXPECT_LT(during[1].b, 100);
    // The popup's no button lies under the advert's card, on its blue call to play.
    EXPECT_GT(during[2].b, 200) << "the popup is under the advert";
    EXPECT_LT(during[2].r, 80);
    auto after = take("1.5", spots);
    ASSERT_EQ(after.size(), spots.size());
    EXPECT_GT(after[2].g, 150) << "the popup once the advert is over";
    EXPECT_LT(after[1].r, 150);
}

}  // namespace
}  // namespace bb::app
