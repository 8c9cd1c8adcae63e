// The share button: the Java calls one press makes, in order, and the desktop's clipboard.
#include "progression/share.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/packages/java_bridge.h"
#include "platform/packages/store_page.h"
#include "tests/testkit.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

using ::testing::ElementsAreArray;

// The twelve entries the bridge records for the n-th press when no backend is set. Only the
// intent's number differs between presses: the second expects "android.content.Intent#2" wherever
// the object is used. Each "static" entry comes just before the call that needs its value, because
// arguments are evaluated before Call runs.
std::vector<std::string> OnePress(int n) {
    const std::string intent = "android.content.Intent#" + std::to_string(n);
    return {
        "class android.content.Intent",
        "new android.content.Intent",
        "static android.content.Intent.ACTION_SEND",
        "call " + intent + ".setAction(\"android.intent.action.SEND\")",
        "call " + intent + ".setType(\"text/plain\")",
        "static android.content.Intent.EXTRA_SUBJECT",
        "call " + intent +
            ".putExtra(\"android.intent.extra.SUBJECT\", \"Hi Guys Download This Game At\")",
        "static android.content.Intent.EXTRA_TEXT",
        "call " + intent + ".putExtra(\"android.intent.extra.TEXT\", " +
            "\"https://play.google.com/store/apps/details?id=com.Tovrinsk.brumbolt\")",
        "class org.libsdl.app.SDLActivity",
        "static org.libsdl.app.SDLActivity.currentActivity",
        "call org.libsdl.app.SDLActivity.currentActivity.startActivity(" + intent + ")",
    };
}

// Loads a scene with a single share button and presses it by calling shareus directly, so no
// canvas or pointer is involved.
class ShareTest : public EngineTest {
  protected:
    void SetUp() override {
        Load(R"({"scene": "Menu", "objects": [
            {"id": "b", "name": "Share", "components": [{"type": "share"}]}]})");
        Frames(1);
    }
    share& button() { return Get<share>("Share"); }
};

TEST_F(ShareTest, EachPressStartsOneInvitationAndPutsItOnTheDesktopClipboard) {
    button().shareus();
    EXPECT_THAT(JavaBridge::calls(), ElementsAreArray(OnePress(1)));
    EXPECT_EQ(Application::clipboard(),
              "Hi Guys Download This Game At "
              "https://play.google.com/store/apps/details?id=com.Tovrinsk.brumbolt");
    EXPECT_EQ(Application::toast(), share::kCopied);
    // The address is only passed on as text; the press must not open the store page itself.
    EXPECT_TRUE(Application::openedURLs().empty());

    // The record accumulates over presses, so the expectation is both lists in a row. The second
    // must name a new intent rather than reuse the first.
    button().shareus();
    std::vector<std::string> both = OnePress(1);
    for (auto& line : OnePress(2)) both.push_back(line);
    EXPECT_THAT(JavaBridge::calls(), ElementsAreArray(both));
}

// A phone's Java side gets the same calls with its own handles, and no clipboard is used.
TEST_F(ShareTest, WithJavaTheCallsReachItAndTheClipboardStaysAlone) {
    struct Phone : JavaBackend {
        std::vector<std::string> seen;
        int next = 1;
        int FindClass(const std::string& n) override { return Note("class " + n); }
        // Returns a value that differs from the constant's name, which proves that the looked-up
        // value, not the name, reaches setAction and putExtra.
        std::string GetStaticString(int, const std::string& f) override {
            Note("static " + f);
            return "v." + f;
        }
        int GetStaticObject(int, const std::string& f) override { return Note("object " + f); }
        int NewObject(int c) override { return Note("new " + std::to_string(c)); }
        // Writes object arguments as their handle and the others as their text, so passing the
        // intent shows up as "2". The noted number is dropped and 0 returned, as share uses no
        // result of a call.
        int Call(int o, const std::string& m, const std::vector<JavaArg>& args) override {
            std::string line = "call " + std::to_string(o) + "." + m;
            for (auto& a : args) line += " " + (a.isObject ? std::to_string(a.object.id) : a.text);
            return Note(line), 0;
        }
        // Releases are not noted, so the expected list says nothing about them.
        void Release(int) override {}
        // One counter serves every kind of entry, so a handle equals the position of its line in
        // `seen`, counted from 1. The intent is the second line and gets 2; the activity is the
        // eleventh and gets 11, hence "call 11.startActivity 2".
        int Note(const std::string& s) {
            seen.push_back(s);
            return next++;
        }
    } phone;
    JavaBridge::SetBackend(&phone);
    button().shareus();
    // Detached before the checks, since the bridge was given a pointer to a local object that ends
    // with this test.
    JavaBridge::SetBackend(nullptr);
    const std::vector<std::string> expected = {
        "class android.content.Intent",
        "new 1",
        "static ACTION_SEND",
        "call 2.setAction v.ACTION_SEND",
        "call 2.setType text/plain",
        "static EXTRA_SUBJECT",
        "call 2.putExtra v.EXTRA_SUBJECT Hi Guys Download This Game At",
        "static EXTRA_TEXT",
        "call 2.putExtra v.EXTRA_TEXT " + StorePage::Address(),
        "class org.libsdl.app.SDLActivity",
        "object currentActivity",
        "call 11.startActivity 2"};
    EXPECT_THAT(phone.seen, ElementsAreArray(expected));
    // The bridge keeps its own record with a backend set too, one entry for each of the twelve
    // requests.
    EXPECT_EQ(JavaBridge::calls().size(), 12u);
    EXPECT_EQ(Application::clipboard(), "");
}

}  // namespace
}  // namespace bb::test
