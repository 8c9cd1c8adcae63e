#pragma once
// Command line of the brumbolt program. Parsing is separate from running so it can be tested
// and so a wrong flag is caught before anything starts.
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace bb::app {

struct Options {
    bool headless = false;
    bool help = false;
    std::string validateDir;  // --validate DIR
    std::string scene = "Menu";
    std::optional<long long> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    unsigned seed = 1;
    std::string dataDir;  // empty: the user's data folder
    std::string assetsDir;
    std::string script;
    std::string dump;
    bool trace = false;  // --trace: the run's events as log lines too
    std::string screenshot;
    long long benchFrames = 0;             // --bench-frames N
    long long monkey = 0;                  // --monkey N: random events to play
    std::set<int> rewardedAds;             // --ads 2,3: placements with a rewarded video
    double adCap = 90;                     // --ad-cap S: seconds of play between interstitials
    std::optional<std::string> storeHost;  // --store-host HOST
};

// Throws UsageError with a message that names the flag and what was wrong.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
Options ParseOptions(const std::vector<std::string>& args, const std::string& defaultAssets);
std::string HelpText();

// One command of a runner script.
struct ScriptCommand {
    int line = 0;
    double at = 0;
    enum Kind { Click, TapAt, Key, Drag, Place, Press, Release } kind = Click;
    std::string path, path2;  // drag: from, to
    std::string key;
    enum KeyAction { Down, Up, Tap } action = Tap;
    float x = 0, y = 0, z = 0;
};

// Throws UsageError naming the file and line of the first bad command.
std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& file);

}  // namespace bb::app
