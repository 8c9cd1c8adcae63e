// The brumbolt program as a developer and the end-to-end checks drive it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/options.h"
#include "tests/testkit.h"

namespace bb::app {
namespace {
namespace fs = std::filesystem;

using Result = test::CommandResult;

// Hands the arguments to a shell as they stand, so a path with a space would split in two and ''
// arrives as an empty argument. The stderr redirect puts error messages in the same captured text
// as normal output, which is why the tests search only r.out.
Result RunBrumbolt(const std::string& args) {
    return test::RunCommand(std::string(BB_BRUMBOLT) + " " + args + " 2>&1");
}

// GoogleTest builds a fresh fixture for each test, so every test has its own temporary folder for
// scripts, dumps and saved data, and nothing carries over between them.
class RunnerTest : public ::testing::Test {
  protected:
    test::TempDir dir{"brumbolt-runner"};
    std::string assets = std::string(BB_SOURCE_DIR) + "/tests/fixtures/runner";
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is returned. The program started next therefore reads the complete
    // text.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // The extra arguments go last, so a test can repeat an option given here.
    // FailuresAreClearAndNonZero passes a second --scene and relies on the later one winning.
    std::string Headless(const std::string& more) {
        return "--headless --assets " + assets + " --data-dir " + (dir / "data").string() +
               " --scene Start " + more;
    }
};

// Calls the parser in this process and compares the whole message, so a change of wording in an
// option error has to be made here too.
TEST(Options, BadCommandLinesNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number of at least 0, got 'ten'"},
        {{"--frames=-3"}, "--frames needs a whole number of at least 0, got '-3'"},
        {{"--dt", "0"}, "--dt needs a frame time from 0.0001 to 1 s, got '0'"},
        {{"--frames", "3", "--seconds", "2"}, "give --frames or --seconds, not both"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (auto& c : cases) {
        try {
            ParseOptions(c.args, "assets");
            // Reached only when nothing was thrown. It is a non-fatal failure, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.args);
        } catch (const UsageError& e) {
            // The std::string on the right makes this a comparison of text; two plain C strings
            // would be compared by address.
            EXPECT_EQ(e.what(), c.error);
        }
    }
    // Mixes both ways to give a value, --scene=1 and --seconds 2.5. The scene stays text even when
    // it looks like a number.
    Options o =
        ParseOptions({"--headless", "--scene=1", "--seconds", "2.5", "--seed", "7"}, "assets");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "1");
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 7u);
}

TEST(Options, ScriptErrorsNameTheLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"at 1 clik A",
         "s.txt:1: unknown command 'clik' (expected click, tap, press, release, key, drag or "
         "place)"},
        {"at 1 press", "s.txt:1: press needs an object's path"},
        {"at 1 tap ", "s.txt:1: tap needs an object's path"},
        {"# comment\n\nat x click A", "s.txt:3: 'x' is not a time in seconds"},
        {"at 1 key F press", "s.txt:1: unknown key action 'press' (expected down, up or tap)"},
        {"at 1 drag A B", "s.txt:1: expected 'drag PATH to PATH'"},
        {"at 1 place A 1 2", "s.txt:1: expected 'place PATH X Y Z'"},
        {"click A", "s.txt:1: a command starts with 'at SECONDS', found 'click'"},
    };
    for (auto& c : cases) {
        try {
            ParseScript(c.text, "s.txt");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const UsageError& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
    // Paths may hold spaces, so place takes its last three words as the coordinates and drag
    // splits at " to ". The times are out of order on purpose: 2, 1 and 0.5 must come back as 0.5,
    // 1 and 2, which puts the place command at index 2.
    auto cmds = ParseScript(
        "at 2 place HUD/Big Box 1 -2 3.5\nat 1 drag A/B to C D\nat 0.5 key "
        "Escape tap\nat 3 press A B\nat 4 release A B\nat 5 tap C",
        "s");
    // Fatal, because the checks below index up to 5.
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[3].kind, ScriptCommand::Press);
    EXPECT_EQ(cmds[3].path, "A B");
    EXPECT_EQ(cmds[4].kind, ScriptCommand::Release);
    EXPECT_EQ(cmds[5].kind, ScriptCommand::TapAt);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Key);  // sorted by time
    EXPECT_EQ(cmds[1].path2, "C D");
    EXPECT_EQ(cmds[2].path, "HUD/Big Box");
    EXPECT_FLOAT_EQ(cmds[2].y, -2);
}

TEST_F(RunnerTest, RunsTheScenePlaysTheScriptAndDumps) {
    // The first command succeeds and the second fails, which shows that one run can both change
    // the scene and report an error.
    std::string script =
        Write("s.txt", "at 0.1 place Root/Kid Box 1 2 3\nat 0.2 click Root/Nowhere\n");
    std::string dump = (dir / "dump.json").string();
    Result r = RunBrumbolt(Headless("--frames 30 --script " + script + " --dump " + dump));
    // A failed command does not stop the run: the exit code is 1, yet all 30 frames are played and
    // the dump is written.
    EXPECT_EQ(r.code, 1) << r.out;  // the click named no object
    // At 60 frames a second 0.2 s is frame 12, and the :2 is the click's line in the script.
    EXPECT_NE(r.out.find("[t=0.200 f=12] script " + script + ":2: no object at 'Root/Nowhere'"),
              std::string::npos)
        << r.out;
    std::ifstream in(dump);
    // Parsing throws if the dump is missing or cut short, which fails the test at this point.
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["scene"], "Start");
    EXPECT_EQ(j["frame"], 30);
    EXPECT_EQ(j["objects"][1]["path"], "Root/Kid Box");
    EXPECT_EQ(j["objects"][1]["position"], nlohmann::json::array({1, 2, 3}));
}

// What a menu run asked of the world outside, which a headless run cannot show: the store page
// the rate button opens, the share and its clipboard write, in order in the dump and, traced, in
// the log as they happen.
TEST_F(RunnerTest, TheDumpListsTheRunsEventsAndTraceLogsThem) {
    std::string script =
        Write("s.txt", "at 0.5 click MenuCanvas/Rate\nat 1 click MenuCanvas/Share\n");
    std::string dump = (dir / "dump.json").string();
    // Headless() is not used here because it would select the fixture assets and the Start scene;
    // this run takes the default assets and their Menu.
    Result r =
        RunBrumbolt("--headless --data-dir " + (dir / "data").string() +
                    " --scene Menu --seconds 1.5 --trace --script " + script + " --dump " + dump);
    // Fatal, since the dump is only worth reading after a good run.
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(dump);
    auto j = nlohmann::json::parse(in);
    std::vector<std::string> seen;
    double last = 0;
    for (auto& e : j["events"]) {
        // Equal times are allowed: the share and the clipboard write both fall in frame 60.
        EXPECT_GE(e["time"].get<double>(), last);
        last = e["time"].get<double>();
        const std::string kind = e["kind"];
        // Other kinds of event are left out so that they cannot upset the exact list compared
        // below. The frames follow from the script: 0.5 s is frame 30 and 1 s is frame 60.
        if (kind == "url" || kind == "share" || kind == "clipboard")
            seen.push_back(kind + " f=" + std::to_string(e["frame"].get<long long>()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"url f=30", "share f=60", "clipboard f=60"}));
    const auto& first = j["events"][0];
    EXPECT_TRUE(first.contains("details"));
    for (auto& e : j["events"])
        if (e["kind"] == "url") {
            // The list above already demands one url event, so the test as a whole cannot pass by
            // finding none here. The log line must carry the same details as the dump.
            EXPECT_NE(e["details"].get<std::string>().find("play.google.com"), std::string::npos);
            EXPECT_NE(r.out.find("] event url: " + e["details"].get<std::string>()),
                      std::string::npos)
                << r.out;
        }
    EXPECT_NE(r.out.find("] event share: "), std::string::npos) << r.out;
}

TEST_F(RunnerTest, FailuresAreClearAndNonZero) {
    // A missing scene is a failed run, exit 1, whereas the malformed option below is a usage
    // error, exit 2.
    Result missing = RunBrumbolt(Headless("--frames 1 --scene Nowhere"));
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("Scene 'Nowhere' couldn't be loaded because it is not in"),
              std::string::npos)
        << missing.out;

    Result bad = RunBrumbolt("--headless --frames x");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("brumbolt: --frames needs a whole number"), std::string::npos);

    Result invalid = RunBrumbolt("--validate " + std::string(BB_SOURCE_DIR) +
                                 "/tests/fixtures/broken --assets " + std::string(BB_SOURCE_DIR) +
                                 "/tests/fixtures");
    EXPECT_EQ(invalid.code, 1);
    EXPECT_NE(invalid.out.find("Broken.json: error: broken JSON"), std::string::npos)
        << invalid.out;
}

// What the runner cannot use is refused before anything starts, with one line and exit 2.
TEST_F(RunnerTest, RefusesWhatItCannotUse) {
    // Has to exist before the run, or the script option would fail for another reason than being a
    // folder.
    fs::create_directory(dir / "folder");
    struct Case {
        std::string args;
        std::string error;
    };
    const std::string folder = (dir / "folder").string();
    // The Write calls run while this table is built, so the three script files exist before the
    // first case starts. /dev/zero never ends, so it can only be refused by a bounded read. 1e39
    // is beyond the range of a float as well as past the distance limit.
    const Case cases[] = {
        {"--script " + folder, "the script " + folder + " is a folder, not a file"},
        {"--script /dev/zero", "the script /dev/zero is longer than 1 MiB"},
        {"--dt 1e-300", "--dt needs a frame time from 0.0001 to 1 s, got '1e-300'"},
        {"--seconds 1e300", "is more than a billion frames; the run would never end"},
        {"--validate ''", "--validate needs a file or folder name, got an empty one"},
        {"--data-dir ''", "--data-dir needs a file or folder name, got an empty one"},
        {"--script " + Write("key.txt", "at 1 key Bogus tap\n"),
         "key.txt:1: unknown key name 'Bogus'"},
        {"--script " + Write("far.txt", "at 1 place Root 1e39 0 0\n"),
         "far.txt:1: '1e39' is farther than 100000 from the origin"},
        {"--script " + Write("nan.txt", "at 1 place Root 0 nan 0\n"),
         "nan.txt:1: 'nan' is not a number"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = RunBrumbolt(Headless(c.args));
        EXPECT_EQ(r.code, 2) << r.out;
        // The errors are matched as parts of the output because the full message holds the
        // temporary folder's path.
        EXPECT_NE(r.out.find("brumbolt: "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
    }
}

TEST_F(RunnerTest, ABrokenLevelFileFailsTheRunAndIsNamed) {
    // The game's own scenes, with a level scene cut short.
    const fs::path game = dir / "game";
    // A copy, so that cutting a scene short leaves the source tree alone.
    fs::copy(std::string(BB_SOURCE_DIR) + "/assets", game, fs::copy_options::recursive);
    // Truncating replaces the scene with JSON whose array and object are never closed. The stream
    // closes with the statement, before the program starts.
    std::ofstream(game / "scenes" / "1.json", std::ios::trunc)
        << R"({ "scene": "1", "objects": [ )";
    Result r = RunBrumbolt("--headless --assets " + game.string() + " --data-dir " +
                           (dir / "data").string() + " --scene Loading --seconds 4 --dump " +
                           (dir / "dump.json").string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(
        r.out.find("brumbolt: a scene failed to load: " + (game / "scenes" / "1.json").string()),
        std::string::npos)
        << r.out;
    std::ifstream dump(dir / "dump.json");
    // The failed load makes the exit code 1 without ending the run, so the dump shows the scene
    // the game returned to.
    EXPECT_EQ(nlohmann::json::parse(dump)["scene"], "Menu") << "back at the menu";
}

// Each option is listed under a heading that names every mode taking it.
TEST(Options, HelpSaysWhichModesTakeEachOption) {
    const std::string help = HelpText();
    // Looks for the option at the start of an indented line, with a space after it, so that a
    // mention in running text or a longer name does not match. It then searches backwards for the
    // nearest heading and returns that line without its newlines. With no heading before the
    // option, h + 1 wraps to 0 and the help's first line comes back, which matches no expected
    // heading.
    auto heading = [&](const std::string& option) {
        const size_t at = help.find("\n  " + option + " ");
        if (at == std::string::npos) return std::string("(not listed)");
        const size_t h = help.rfind("\nOptions of ", at);
        return help.substr(h + 1, help.find('\n', h + 1) - h - 1);
    };
    const std::string every =
        "Options of every mode (the game, --headless, --screenshot, --bench-frames):";
    const std::pair<const char*, std::string> cases[] = {
        {"--script", every},
        {"--data-dir", every},
        {"--seed", every},
        {"--ads", every},
        {"--store-host", every},
        {"--trace", every},
        {"--dt", "Options of the fixed frame time runs (--headless, --screenshot, --monkey):"},
    };
    for (const auto& [option, want] : cases) EXPECT_EQ(heading(option), want) << option;
}

TEST_F(RunnerTest, TheGamesOwnScenesValidate) {
    Result r = RunBrumbolt("--validate " + std::string(BB_SOURCE_DIR) + "/assets/scenes");
    EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace
}  // namespace bb::app
