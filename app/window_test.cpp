// The windowed game drawn offscreen: what a player would see, read back from the picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/picture.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using test::Picture;
using test::Pixel;

int RunShot(const std::string& file, const std::string& more = "",
            const std::string& scene = "Shot", const std::string& seconds = "0.2") {
    const test::TempDir data{"brumbolt-window"};  // each run starts from an empty store
    std::string cmd = std::string(BB_BRUMBOLT) + " --screenshot " + file + " --seconds " + seconds +
                      " --assets " + BB_SOURCE_DIR + "/tests/fixtures/window --scene " + scene +
                      " --data-dir " + data.str() + " " + more + " > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Window, ScreenshotShowsTheSceneAndTheUiOverIt) {
    const test::TempDir shots{"brumbolt-shot"};
    const std::string file = (shots / "shot.png").string();
    ASSERT_EQ(RunShot(file), 0);
    Picture pic(file);
    ASSERT_TRUE(pic.ok()) << pic.error();
    EXPECT_EQ(pic.width(), 1280);
    EXPECT_EQ(pic.height(), 720);
    // The camera's clear colour in a corner, the red cube in the middle, the dark panel with
    // its white label below, the green bar filled to 60% from the left at the top.
    Pixel sky = pic.At(5, 5), cube = pic.At(620, 380), panel = pic.At(460, 610),
          bar = pic.At(400, 40), emptyBar = pic.At(800, 40);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(cube.r, 150);
    EXPECT_LT(cube.g, 120);
    EXPECT_LT(panel.r, 80);
    EXPECT_GT(bar.g, 180);
    EXPECT_LT(bar.r, 100);
    EXPECT_GT(emptyBar.b, emptyBar.g);  // past the fill: the sky shows through
    int white = 0;
    for (int x = 560; x < 720; ++x)
        if (Pixel p = pic.At(x, 560); p.r > 200 && p.g > 200 && p.b > 200) ++white;
    EXPECT_GT(white, 5) << "the label's letters";
}

// A screen that stands still is copied from frame to frame; what changes on it must still show,
// and show no longer once it changed back.
TEST(Window, AStillScreenShowsWhatChangesOnIt) {
    struct Case {
        const char* script;
        int knobBlue;  // the button's tint: pressed darkens it
    } cases[] = {{"", 255},
                 {"at 0.3 press Canvas/Knob\n", 200},
                 {"at 0.3 press Canvas/Knob\nat 0.6 release Canvas/Knob\n", 255}};
    const test::TempDir dir{"brumbolt-still"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string script = (dir / "script.txt").string(),
                          file = (dir / "still.png").string();
        std::ofstream(script) << c.script;
        ASSERT_EQ(RunShot(file, "--script " + script, "Still", "1"), 0);
        Picture pic(file);
        ASSERT_TRUE(pic.ok()) << pic.error();
        EXPECT_NEAR(pic.At(640, 360).b, c.knobBlue, 3);
        const Pixel backdrop = pic.At(400, 600), corner = pic.At(60, 60);
        EXPECT_GT(backdrop.r, 200);
        EXPECT_LT(backdrop.b, 80);
        EXPECT_GT(corner.g, 180);
    }
}

// A covered screen (the fader's red) hides the HUD's white banner but not the green popup: the
// cover goes over the HUD and under the popup canvases.
TEST(Window, TheFaderCoversTheHudButNotThePopups) {
    const test::TempDir shots{"brumbolt-shot"};
    const std::string file = (shots / "fader.png").string();
    ASSERT_EQ(RunShot(file, "", "FaderShot"), 0);
    Picture pic(file);
    ASSERT_TRUE(pic.ok()) << pic.error();
    const Pixel banner = pic.At(100, 40), popup = pic.At(640, 360), rest = pic.At(100, 500);
    EXPECT_GT(banner.r, 200);
    EXPECT_LT(banner.g, 60) << "the banner is under the cover";
    EXPECT_LT(rest.g, 60) << "so is the 3D view";
    EXPECT_GT(popup.g, 180);
    EXPECT_LT(popup.r, 80) << "the popup is over it";
}

// The night set-up's second sky behind everything, and a picture picked for a model worn over
// its own colours: the same model beside it, wearing nothing, keeps them.
TEST(Window, TheNightSkyShowsAndAPickedPictureIsWornByTheModel) {
    const test::TempDir shots{"brumbolt-shot"};
    const std::string file = (shots / "night.png").string();
    ASSERT_EQ(RunShot(file, "", "Night"), 0);
    Picture pic(file);
    ASSERT_TRUE(pic.ok()) << pic.error();
    const Pixel sky = pic.At(640, 5), worn = pic.At(450, 440), own = pic.At(840, 440);
    EXPECT_LT(sky.r, 30);  // the camera's clear colour would be a light blue
    EXPECT_LT(sky.b, 60);
    EXPECT_GT(own.r, 100);
    EXPECT_LT(worn.r * 3, own.r);
}

TEST(Window, ScreenshotNeedsToKnowWhen) {
    int status = std::system(
        (std::string(BB_BRUMBOLT) + " --screenshot /tmp/never.png > /dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace bb
