#pragma once
// A fresh engine per test, scenes from inline JSON, and the developer log to read back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"

namespace bb::test {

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
    GameObject& Obj(const std::string& path);
    template <class T>
    T& Get(const std::string& path) {
        auto r = Obj(path).GetComponent<T>();
        if (!r) throw std::runtime_error("no such component on " + path);
        return *r;
    }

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
