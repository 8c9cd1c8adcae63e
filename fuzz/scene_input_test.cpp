// Every input that once crashed, hung or quietly distorted the scene reader is kept here and
// must now give a clean error naming what is wrong and where.
#include "fuzz/scene_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/testkit.h"

namespace bb {
namespace {
namespace fs = std::filesystem;
using test::FixtureDir;

// Binary mode keeps the bytes unchanged, line endings included. A file that cannot be opened gives
// an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One line for each error with warnings left out, so an input that raises only warnings gives an
// empty string.
std::string Errors(const fuzz::Outcome& out) {
    std::string s;
    for (auto& i : out.issues)
        if (!i.warning) s += i.Format() + "\n";
    return s;
}

class HostileInput : public test::EngineTest {
  protected:
    // GoogleTest makes a new fixture for each test, so the inputs within one test share this cache
    // but separate tests do not.
    TemplateCache templates{fuzz::HostileAssets()};
};

TEST_F(HostileInput, KeptFilesAreRefusedWithTheirReason) {
    // An error inside a template starts with that template's full path, so its case needs this
    // prefix; errors in the input itself start with input.json.
    const std::string t = fuzz::HostileAssets() + "/templates/";
    struct Case {
        const char* file;
        std::string error;
    };
    // The number cases each pass a different limit: 2147483648 is one above the largest 32-bit
    // int, 1e+300 fits a double but not a float, and 1e309 is too large even for a double.
    const Case cases[] = {
        {"NumberTooLarge.json",
         "input.json: objects[0].transform.position[2]: error: the number 1e309 is too large"},
        {"FloatTooLarge.json",
         "input.json: objects[0].components[0].fields.mass: error: the "
         "number 1e+300 is too large for this field"},
        {"IntTooLarge.json",
         "input.json: objects[0].components[1].fields.onClick[0].target: "
         "error: SetValue needs an integer argument, found 2147483648"},
        {"SelfInstance.json", "holds an instance of itself: Self -> Self"},
        {"RootSelfInstance.json", "holds an instance of itself: RootSelf -> RootSelf"},
        {"Cycle.json", "holds an instance of itself: CycleB -> CycleA -> CycleB"},
        {"Doubling.json", "templates are nested more than 16 deep"},
        {"Fanning.json", "the scene has more than 200000 objects"},
        {"TemplateNumberTooLarge.json",
         t + "Overflow.json: object.transform.position[1]: error: the number 1e309 is too large"},
        {"Deep.json", "input.json: objects[0][0][0]"},
    };
    for (auto& c : cases) {
        auto out = fuzz::LoadSceneText(ReadAll(FixtureDir() + "/hostile/" + c.file), templates);
        EXPECT_FALSE(out.built) << c.file;
        EXPECT_THAT(Errors(out), ::testing::HasSubstr(c.error)) << c.file;
    }
}

TEST_F(HostileInput, EveryKeptInputLoadsOrSaysWhy) {
    // Inputs the fuzz target found, as it found them; also the hand-written ones above.
    for (const char* sub : {"hostile", "hostile/found"}) {
        // The iterator does not descend, which is why the found folder is listed separately. A
        // folder that cannot be opened gives an empty loop, and the check on ec afterwards fails
        // the test rather than letting it pass with nothing read.
        std::error_code ec;
        for (auto& e : fs::directory_iterator(FixtureDir() + "/" + sub, ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            auto out = fuzz::LoadSceneText(ReadAll(e.path()), templates);
            // Either result is accepted here, but a refusal needs at least one real error, because
            // warnings alone would not explain it.
            if (!out.built) {
                EXPECT_GT(out.errors(), 0) << e.path();
            }
            for (auto& i : out.issues) EXPECT_FALSE(i.message.empty()) << e.path();
        }
        EXPECT_FALSE(ec) << sub;
    }
}

TEST_F(HostileInput, OneObjectOverTheLimitIsRefused) {
    // The text opens with one object and the loop adds maxObjects more, so 200000 becomes 200001,
    // the smallest count over the limit. The comparison below is with the whole error text, so a
    // second error would fail it too.
    std::string text = R"({ "scene": "Many", "objects": [{})";
    for (size_t i = 0; i < FileLimits{}.maxObjects; ++i) text += ",{}";
    auto out = fuzz::LoadSceneText(text + "] }", templates);
    EXPECT_EQ(Errors(out),
              "input.json: objects: error: the scene has 200001 objects, more than the 200000 "
              "allowed\n");
}

}  // namespace
}  // namespace bb
