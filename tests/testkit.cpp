/*
 * Gives engine tests a fresh world and the means to drive it. The fixture points the services at a
 * temporary store, then builds the engine and the scene manager on top; tests load JSON scenes and
 * advance in fixed steps of `dt`. The free functions run shell commands and check scene files on
 * disk.
 */
#include "tests/testkit.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/fresh_start.h"
#include "platform/core/json.h"
#include "platform/core/time.h"

namespace bb::test {

std::string FixtureDir() {
#ifdef BB_SOURCE_DIR
    return std::string(BB_SOURCE_DIR) + "/tests/fixtures";
#else
    return "tests/fixtures";
#endif
}

TempDir::TempDir(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in `name` itself, so the string holds the real path only after this
    // call.
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot make a temporary folder like " + name);
    path_ = name;
}

TempDir::~TempDir() {
    namespace fs = std::filesystem;
    std::error_code ec;  // a test that already removed it is fine
    // Tests that take permissions away to make a write fail must not leave the folder behind.
    for (auto& e : fs::recursive_directory_iterator(path_, ec))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    // Only standard output is piped back; a command whose errors matter has to redirect them
    // itself.
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

EngineTest::EngineTest() {
    ResetServices({storeDir.str()});
    engine = std::make_unique<Engine>();
    scenes = std::make_unique<SceneManager>(*engine, FixtureDir(), true);
}

EngineTest::~EngineTest() {
    // The scene manager was built on a reference to the engine, so it goes first.
    scenes.reset();
    engine.reset();
    // The store lets go of its folder before the folder goes.
    ResetServices({});
}

void EngineTest::Seconds(double s) {
    Frames(static_cast<int>(std::lround(s / dt)));
}

double EngineTest::Until(const std::function<bool()>& done, double limit, const char* file,
                         int line) {
    const double start = Time::time;
    // The limit is turned into a frame count, 1800 for the default 30 s, so the wait ends even
    // when the game clock stands still.
    const int bound = static_cast<int>(std::lround(limit / dt));
    for (int i = 0; i < bound; ++i) {
        if (done()) return Time::time - start;
        Frames(1);
    }
    // The loop checks before each frame, so the result of the last one is looked at here.
    if (!done())
        ADD_FAILURE_AT(file, line)
            << "still not so after " << bound << " frames (" << limit << " s of game time)";
    return Time::time - start;
}

void EngineTest::Load(const std::string& json) {
    SceneBuilder b("test.json", SceneManager::Templates());
    auto scene = b.BuildScene(Json::parse(json));
    std::string errors;
    for (auto& i : b.issues())
        if (!i.warning) errors += i.Format() + "\n";
    // A failed assertion leaves only this function: the running scene stays in place and the test
    // body carries on.
    ASSERT_TRUE(scene) << errors;
    engine->ReplaceScene(std::move(scene));
}

std::string EngineTest::LoadErrors(const std::string& json, const std::string& file) {
    SceneBuilder b(file, SceneManager::Templates());
    auto scene = b.BuildScene(Json::parse(json));
    std::string out;
    // Warnings are included here, unlike in `Load`, and the built scene is discarded.
    for (auto& i : b.issues()) out += i.Format() + "\n";
    return out;
}

void ExpectCleanFolder(const std::string& dir, const std::string& assetsDir, int files) {
    std::ostringstream out;
    EXPECT_EQ(ValidateScenes(dir, assetsDir, out), 0);
    // The count is part of the match, so a folder with too few or too many scene files fails too.
    EXPECT_THAT(out.str(),
                ::testing::EndsWith(std::to_string(files) + " scene files, 0 errors, 0 warnings\n"))
        << out.str();
}

void ExpectEveryFieldShown(const std::string& file, std::initializer_list<const char*> types) {
    std::map<std::string, std::set<std::string>> used;
    Json j;
    LoadIssue issue;
    ASSERT_TRUE(ReadJsonFile(file, FileLimits{}, j, issue)) << issue.Format();
    std::function<void(const Json&)> walk = [&](const Json& o) {
        const Json components = o.value("components", Json::array()),
                   children = o.value("children", Json::array());
        for (auto& c : components) {
            // Collected per component type over the whole object tree, so a type's fields may be
            // spread over several objects.
            auto& fields = used[c["type"].get<std::string>()];
            const Json values = c.value("fields", Json::object());
            for (auto& [k, v] : values.items()) fields.insert(k);
        }
        for (auto& ch : children) walk(ch);
    };
    for (auto& o : j["objects"]) walk(o);
    for (const char* name : types)
        Registry::Find(name)->ForEachField([&](const TypeInfo&, const FieldInfo& f) {
            // Runtime state is not configuration, so the file need not give it.
            if (f.runtime) return;
            EXPECT_TRUE(used[name].count(f.name))
                << name << "." << f.name << " is not in the showcase";
        });
}

GameObject& EngineTest::Obj(const std::string& path) {
    GameObject* g = engine->FindByPath(path, true);
    if (!g) throw std::runtime_error("no object at " + path);
    return *g;
}

}  // namespace bb::test
