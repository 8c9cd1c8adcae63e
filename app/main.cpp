#include <iostream>

#include "app/options.h"
#include "app/runner.h"
#include "platform/scene/scene_file.h"

int main(int argc, char** argv) {
    using namespace bb::app;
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
    if (!o.validateDir.empty()) return bb::ValidateScenes(o.validateDir, o.assetsDir, std::cout) > 0 ? 1 : 0;
    if (!o.screenshot.empty()) {
        std::cerr << "brumbolt: --screenshot needs the window, which this build does not have yet\n";
        return 2;
    }
    if (o.headless) return Run(o, /*realTime=*/false);
    std::cout << "brumbolt: this build has no window yet; running the game headless in real time "
                 "on scene " << o.scene << " (Ctrl-C to stop)\n";
    return Run(o, /*realTime=*/true);
}
