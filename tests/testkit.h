#pragma once
// A fresh engine per test, scenes from inline JSON, and the developer log to read back. Every
// process-wide service starts as a fresh run finds it (the settings store empty, in a folder of
// the test's own), so no test sees what another one left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"

namespace bb::test {

// A folder of the test's own under the system's temporary folder, removed with all it holds.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "brumbolt-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A program run through the shell: its exit code (-1 when it did not exit) and what it wrote.
struct CommandResult {
    int code = -1;
    std::string out;
};
CommandResult RunCommand(const std::string& command);

class EngineTest : public ::testing::Test {
  protected:
    EngineTest();
    ~EngineTest() override;

    // Builds `json` (a whole scene file) and makes it the running scene; fails the test on
    // load errors.
    void Load(const std::string& json);
    // Builds without failing the test: the issues, formatted one a line.
    std::string LoadErrors(const std::string& json, const std::string& file = "test.json");
    void Frames(int n) { engine->RunFrames(n, dt); }
    // Game time in whole frames of `dt`, rounded to the nearest.
    void Seconds(double s);
    // Frames until `done` holds, at most `limit` seconds of them; the game time it took. Not
    // holding by then fails the test at the caller's line.
    double Until(
        const std::function<bool()>& done, double limit = 30,
        // (The caller's place by the compilers' builtins: clang 14 has no std::source_location.)
        const char* file = __builtin_FILE(), int line = __builtin_LINE());
    GameObject& Obj(const std::string& path);
    template <class T>
    T& Get(const std::string& path) {
        auto r = Obj(path).GetComponent<T>();
        if (!r) throw std::runtime_error("no such component on " + path);
        return *r;
    }

    // The settings store's folder; declared first, so it is removed last.
    TempDir storeDir{"brumbolt-store"};
    double dt = 1.0 / 60.0;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SceneManager> scenes;
};

// The folder of JSON fixtures for tests.
std::string FixtureDir();

// A folder of scene files that validates with no error and no warning, for fixtures meant to
// show every component of a module.
void ExpectCleanFolder(const std::string& dir, const std::string& assetsDir, int files = 1);
// Every configuration field of each named type is given somewhere in the scene file, so the
// file really shows every field.
void ExpectEveryFieldShown(const std::string& file, std::initializer_list<const char*> types);

}  // namespace bb::test
