/*
 * Turns the command line into one action, tried in a fixed order: help, scene validation,
 * screenshot, bench, then an ordinary run. Bad usage exits with 2, before anything runs.
 */
#include <iostream>

#include "app/options.h"
#include "app/runner.h"
#include "platform/core/crash_report.h"
#include "platform/scene/scene_file.h"

int main(int argc, char** argv) {
    using namespace bb::app;
    MarkProcessStart();
    std::vector<std::string> args(argv + 1, argv + argc);
    Options o;
    try {
        o = ParseOptions(args, BB_ASSETS_DIR);
    } catch (const UsageError& e) {
        std::cerr << "brumbolt: " << e.what() << "\n";
        return 2;
    }
    if (o.help) {
        std::cout << HelpText();
        return 0;
    }
    if (!o.validateDir.empty()) {
        bb::InstallCrashReport("");  // no data folder here: the report goes to standard error
        // Folded to 1 because a POSIX exit status keeps only eight bits: a result of 256 would
        // read as success.
        return bb::ValidateScenes(o.validateDir, o.assetsDir, std::cout) > 0 ? 1 : 0;
    }
    if (!o.screenshot.empty()) {
        if (o.headless) {
            std::cerr << "brumbolt: --screenshot draws the window; leave out --headless\n";
            return 2;
        }
        if (!o.seconds && !o.frames) {
            std::cerr << "brumbolt: --screenshot needs --seconds S (or --frames N) to know when to "
                         "take it\n";
            return 2;
        }
        return Run(o, RunMode::Screenshot);
    }
    // With --screenshot also given, that branch has already returned, so the screenshot wins.
    if (o.benchFrames > 0) {
        if (o.headless) {
            std::cerr
                << "brumbolt: --bench-frames measures the window's drawing; leave out --headless\n";
            return 2;
        }
        return Run(o, RunMode::Bench);
    }
    // A monkey value above zero runs headless even without --headless.
    return Run(o, o.headless || o.monkey > 0 ? RunMode::Headless : RunMode::Windowed);
}
