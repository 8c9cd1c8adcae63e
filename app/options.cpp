/*
 * Turns the command line into Options and a script's text into a list of commands ordered by time,
 * and holds the help text. Both parsers throw UsageError at the first thing they cannot accept, so
 * a caller gets a complete result or none. ParseOptions checks each value as it reads it, then the
 * combinations once every flag is known. ParseScript reads line by line and names file and line in
 * its errors. The help text repeats limits and defaults by hand, so a change to one needs a change
 * to the other.
 */
#include "app/options.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace bb::app {
namespace {

// A frame time below this makes a run of any length take more frames than anyone would wait
// for, and one small enough no longer moves the clock at all.
constexpr double kMinDt = 1e-4;
// A longer run is taken for a typo: at the smallest frame time it is still over a day of time.
constexpr double kMaxFrames = 1e9;
// The world is a city: nothing placed farther out than this is meant, and physics would lose
// all precision there.
constexpr double kMaxCoordinate = 1e5;

// Accepts v only if strtod reads it to the end: "5s" stops at the s and is refused. The isfinite
// test turns away "inf", "nan" and numbers too large for a double, such as 1e999. An empty string
// needs its own test, because strtod stops at its end too. In the message min is cut to four
// characters, so 0 reads "0.00".
double ParseDouble(const std::string& flag, const std::string& v, double min) {
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (v.empty() || *end != '\0' || !std::isfinite(d) || d < min)
        throw UsageError(flag + " needs a number of at least " + std::to_string(min).substr(0, 4) +
                         ", got '" + v + "'");
    return d;
}

// from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused. It reports a
// number too large for long long through ec, and comparing p with the end catches trailing text
// such as "12x".
long long ParseWhole(const std::string& flag, const std::string& v) {
    long long n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || n < 0)
        throw UsageError(flag + " needs a whole number of at least 0, got '" + v + "'");
    return n;
}

// Each item must be exactly one digit from 0 to 4, so "2, 3", "2,,3" and a trailing comma are
// refused. For "2,3" the comma is at 1: item "2" is stored, start becomes 2, then "3" is the last
// item and the set is returned. Duplicates collapse in the set.
std::set<int> ParsePlacements(const std::string& flag, const std::string& v) {
    std::set<int> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = v.find(',', start);
        const std::string item =
            v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.size() != 1 || item[0] < '0' || item[0] > '4')
            throw UsageError(flag + " needs placement numbers 0 to 4 separated by commas, got '" +
                             v + "'");
        out.insert(item[0] - '0');
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

// A stream prints up to six significant digits and drops trailing zeros: 0.0001 stays 0.0001,
// where std::to_string would give 0.000100.
std::string FormatNumber(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

// The \r in the set lets files with Windows line ends parse like any other.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    // Text that is all blanks ends here, so the search from the back below always finds a
    // character.
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

std::string HelpText() {
    // A raw string is printed just as it stands, so its line breaks and indents are the layout the
    // user sees.
    return R"(brumbolt: a monster, a city, a chain of objectives.

Usage:
  brumbolt                      start the game (scene "Menu")
  brumbolt --headless [options] run the game without a window at a fixed frame time
  brumbolt --validate DIR       check every scene file in DIR; lists errors and empty references
  brumbolt --screenshot FILE --seconds S [--scene NAME]
                                draw offscreen at a fixed frame time and write the last frame (PNG)
  brumbolt --bench-frames N [--scene NAME]
                                draw N frames without vsync and print frames per second and the
                                time from start to the first drawn frame
  brumbolt --monkey N [--seed S] [options of --headless]
                                play N random taps, drags, joystick pushes and keys across the
                                game (headless); reports error and missing-reference lines and
                                soft-locks, and exits with 1 when it found any. Without
                                --data-dir it plays on a fresh data folder of its own
  brumbolt --help               this text

Options of every mode (the game, --headless, --screenshot, --bench-frames):
  --scene NAME      the scene to start with (default Menu)
  --seed N          seed of the game's random numbers (default 1)
  --data-dir DIR    folder of the settings store and kept navigation meshes
                    (default $XDG_DATA_HOME/brumbolt)
  --assets DIR      folder holding scenes/ and templates/ (default the game's own)
  --script FILE     commands to play, one a line:
                      at SECONDS click PATH
                      at SECONDS key NAME down|up|tap
                      at SECONDS drag PATH to PATH
                      at SECONDS place PATH X Y Z
                      at SECONDS tap PATH        (a click it may refuse: hidden, dimmed)
                      at SECONDS press PATH      (a finger kept down on it)
                      at SECONDS release PATH    (that finger lifted)
                    PATH is an object's hierarchy path (HUD/PausePopup/Resume), NAME a key's
                    SDL name (0, 1, Escape, F). SECONDS count from the start of the run.
  --dump FILE       after the run, write the whole scene as JSON, with the events of the run
                    (sounds played, adverts asked for, addresses opened, shares, clipboard
                    writes) in order under "events"
  --trace           print each of those events as a log line when it happens
  --ads LIST        placements (0 to 4) that have a rewarded video, e.g. 2,3 (default none)
  --ad-cap SECONDS  seconds of play between two interstitials shown (default 90; 0: no cap)
  --store-host HOST host of the store page the rate button opens (default play.google.com);
                    anything but a bare host name keeps the default
Options of the game, --headless and --screenshot:
  --frames N        run N frames
  --seconds S       run S seconds of frame time (--headless: default 10 when neither is given)
Options of the fixed frame time runs (--headless, --screenshot, --monkey):
  --dt S            fixed frame time in seconds, 0.0001 to 1 (default 1/60)
Log lines are printed as [t=SECONDS f=FRAME] text, t counting from the start of the run.
)";
}

// A flag given twice keeps its last value: --seed 1 --seed 2 runs with 2.
Options ParseOptions(const std::vector<std::string>& args, const std::string& defaultAssets) {
    Options o;
    o.assetsDir = defaultAssets;
    // Every flag handled in the chain below that takes a value must be listed here too. One
    // missing from this list is refused as unknown; one that is only in this list is accepted and
    // does nothing.
    static const std::vector<std::string> kValued = {
        "--scene",  "--frames",     "--seconds", "--dt",       "--seed",       "--data-dir",
        "--assets", "--script",     "--dump",    "--validate", "--screenshot", "--bench-frames",
        "--ads",    "--store-host", "--monkey",  "--ad-cap"};
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i], value;
        bool hasValue = false;
        // Splits "--seed=5" into flag and value at the first '=', so the value may hold further
        // ones.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            hasValue = true;
        }
        const bool valued = std::find(kValued.begin(), kValued.end(), flag) != kValued.end();
        if (flag == "--headless" || flag == "--help" || flag == "-h" || flag == "--trace") {
            if (hasValue) throw UsageError(flag + " takes no value");
            if (flag == "--headless")
                o.headless = true;
            else if (flag == "--trace")
                o.trace = true;
            else
                o.help = true;
            continue;
        }
        if (!valued) throw UsageError("unknown option '" + args[i] + "' (see --help)");
        if (!hasValue) {
            if (i + 1 >= args.size()) throw UsageError(flag + " needs a value");
            // The next word is taken whatever it looks like, so "-5" reaches the number check and
            // gets its message. Advancing i keeps the loop from reading the value as a flag.
            value = args[++i];
        }
        // Flags whose value names a file or folder. "--dump=" gives an empty value, which must not
        // pass as if the flag had been left out. Numbers are checked for emptiness by their own
        // parsers, and --scene has its own message.
        static const std::vector<std::string> kNamed = {"--data-dir", "--assets",   "--script",
                                                        "--dump",     "--validate", "--screenshot"};
        if (value.empty() && std::find(kNamed.begin(), kNamed.end(), flag) != kNamed.end())
            throw UsageError(flag + " needs a file or folder name, got an empty one");
        if (flag == "--scene") {
            if (value.empty()) throw UsageError("--scene needs a scene name");
            o.scene = value;
        } else if (flag == "--frames")
            o.frames = ParseWhole(flag, value);
        else if (flag == "--seconds")
            o.seconds = ParseDouble(flag, value, 0);
        else if (flag == "--dt") {
            o.dt = ParseDouble(flag, value, 0);
            // The lower bound also keeps zero out of the division by dt in the frame count check
            // further down.
            if (o.dt < kMinDt || o.dt > 1)
                throw UsageError("--dt needs a frame time from 0.0001 to 1 s, got '" + value + "'");
        } else if (flag == "--seed")
            o.seed = static_cast<unsigned>(ParseWhole(flag, value));
        else if (flag == "--data-dir")
            o.dataDir = value;
        else if (flag == "--assets")
            o.assetsDir = value;
        else if (flag == "--script")
            o.script = value;
        else if (flag == "--dump")
            o.dump = value;
        else if (flag == "--validate")
            o.validateDir = value;
        else if (flag == "--screenshot")
            o.screenshot = value;
        else if (flag == "--bench-frames") {
            o.benchFrames = ParseWhole(flag, value);
            // Zero has to be refused, since the checks below read a count above 0 as the sign that
            // this mode was asked for.
            if (o.benchFrames == 0) throw UsageError("--bench-frames needs at least 1 frame");
        } else if (flag == "--monkey") {
            o.monkey = ParseWhole(flag, value);
            // As with --bench-frames, 0 would look the same as no --monkey at all.
            if (o.monkey == 0) throw UsageError("--monkey needs at least 1 event");
        } else if (flag == "--ads")
            o.rewardedAds = ParsePlacements(flag, value);
        else if (flag == "--ad-cap")
            o.adCap = ParseDouble(flag, value, 0);
        else if (flag == "--store-host")
            o.storeHost = value;
    }
    // The combinations are checked after the loop because flags may come in any order.
    if (o.frames && o.seconds) throw UsageError("give --frames or --seconds, not both");
    if (o.monkey > 0 && (o.frames || o.seconds))
        throw UsageError(
            "--monkey runs until its events are played; leave out --frames and --seconds");
    if (o.monkey > 0 && (!o.screenshot.empty() || o.benchFrames > 0))
        throw UsageError("--monkey plays headless; leave out --screenshot and --bench-frames");
    // The quotient is the number of frames: 200000 s at 0.0001 s a frame is two billion and is
    // refused, while at 1/60 s it is 12 million and passes.
    if (o.seconds && *o.seconds / o.dt > kMaxFrames)
        throw UsageError("--seconds " + FormatNumber(*o.seconds) + " at --dt " +
                         FormatNumber(o.dt) +
                         " is more than a billion frames; the run would never end");
    return o;
}

// Each line is read as three words, "at", the time and the verb, and what remains is split as the
// verb requires. That keeps spaces inside object paths.
std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& file) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Always throws, so the code after a failed check can rely on what was checked.
    auto fail = [&](const std::string& msg) {
        throw UsageError(file + ":" + std::to_string(lineNo) + ": " + msg);
    };
    while (std::getline(in, raw)) {
        // Blank lines and comments are counted too, so the number in an error matches the one an
        // editor shows.
        ++lineNo;
        std::string line = Trim(raw);
        // A '#' starts a comment only at the head of a line; farther along it is part of a path.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string at, when, verb;
        // Words that are not there leave their strings empty, and the checks on each then report
        // what is wrong.
        ls >> at >> when >> verb;
        if (at != "at") fail("a command starts with 'at SECONDS', found '" + at + "'");
        ScriptCommand c;
        // Kept with the command because the sort at the end loses its place in the file.
        c.line = lineNo;
        char* end = nullptr;
        c.at = std::strtod(when.c_str(), &end);
        if (when.empty() || *end != '\0' || !std::isfinite(c.at) || c.at < 0)
            fail("'" + when + "' is not a time in seconds");
        std::string rest;
        std::getline(ls, rest);
        rest = Trim(rest);
        if (verb == "click" || verb == "tap") {
            c.kind = verb == "click" ? ScriptCommand::Click : ScriptCommand::TapAt;
            if (rest.empty()) fail(verb + " needs an object's path");
            c.path = rest;
        } else if (verb == "press" || verb == "release") {
            c.kind = verb == "press" ? ScriptCommand::Press : ScriptCommand::Release;
            if (rest.empty()) fail(verb + " needs an object's path");
            c.path = rest;
        } else if (verb == "key") {
            c.kind = ScriptCommand::Key;
            std::istringstream ks(rest);
            std::string action, extra;
            // A third word lands in extra and is refused, so a key name has to be a single word:
            // "Left Shift down" fails here.
            ks >> c.key >> action >> extra;
            if (c.key.empty() || action.empty() || !extra.empty())
                fail("expected 'key NAME down|up|tap'");
            // The window reports keys by SDL's names, so a name SDL does not know is a key no
            // player could press.
            if (SDL_GetKeyFromName(c.key.c_str()) == SDLK_UNKNOWN)
                fail("unknown key name '" + c.key + "' (SDL's key names: 0, Escape, F, Left, ...)");
            if (action == "down")
                c.action = ScriptCommand::Down;
            else if (action == "up")
                c.action = ScriptCommand::Up;
            else if (action == "tap")
                c.action = ScriptCommand::Tap;
            else
                fail("unknown key action '" + action + "' (expected down, up or tap)");
        } else if (verb == "drag") {
            c.kind = ScriptCommand::Drag;
            // The first " to " separates the paths, so only the second path may contain one: "A to
            // B to C" drags A to "B to C".
            auto sep = rest.find(" to ");
            if (sep == std::string::npos) fail("expected 'drag PATH to PATH'");
            c.path = Trim(rest.substr(0, sep));
            c.path2 = Trim(rest.substr(sep + 4));
            if (c.path.empty() || c.path2.empty()) fail("expected 'drag PATH to PATH'");
        } else if (verb == "place") {
            c.kind = ScriptCommand::Place;
            // The path may hold spaces: the last three words are the position.
            std::vector<size_t> starts;
            // Notes where each word begins. "Street Lamp 1 2 -3" gives 0, 7, 12, 14 and 16: the
            // last three are the position, and everything before 12 is the path.
            for (size_t k = 0; k < rest.size(); ++k)
                if (rest[k] != ' ' && (k == 0 || rest[k - 1] == ' ')) starts.push_back(k);
            // Four words are the least: one for the path and three for the position.
            if (starts.size() < 4) fail("expected 'place PATH X Y Z'");
            float* xyz[3] = {&c.x, &c.y, &c.z};
            for (int k = 0; k < 3; ++k) {
                size_t from = starts[starts.size() - 3 + k];
                // For the last word find returns npos, and the huge length that results makes
                // substr run to the end of the text.
                std::string w = Trim(rest.substr(from, rest.find(' ', from) - from));
                char* e = nullptr;
                double d = std::strtod(w.c_str(), &e);
                if (w.empty() || *e != '\0' || !std::isfinite(d))
                    fail("'" + w + "' is not a number");
                // Tested on the double, before it is narrowed to float; fabs makes the limit hold
                // on both sides of the origin.
                if (std::fabs(d) > kMaxCoordinate)
                    fail("'" + w + "' is farther than 100000 from the origin");
                *xyz[k] = static_cast<float>(d);
            }
            c.path = Trim(rest.substr(0, starts[starts.size() - 3]));
        } else {
            fail("unknown command '" + verb +
                 "' (expected click, tap, press, release, key, drag or place)");
        }
        out.push_back(std::move(c));
    }
    // Stable, so commands given for the same second keep the order of the file. A script that
    // lifts one key and presses another at the same time depends on it.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return out;
}

}  // namespace bb::app
