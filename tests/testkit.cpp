#include "tests/testkit.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/json.h"

namespace bb::test {

std::string FixtureDir() {
#ifdef BB_SOURCE_DIR
    return std::string(BB_SOURCE_DIR) + "/tests/fixtures";
#else
    return "tests/fixtures";
#endif
}

EngineTest::EngineTest() {
    Debug::SetEcho(false);
    Debug::Clear();
    engine = std::make_unique<Engine>();
    scenes = std::make_unique<SceneManager>(*engine, FixtureDir(), true);
}

EngineTest::~EngineTest() {
    scenes.reset();
    engine.reset();
}

void EngineTest::Load(const std::string& json) {
    SceneBuilder b("test.json", SceneManager::Templates());
    auto scene = b.BuildScene(Json::parse(json));
    std::string errors;
    for (auto& i : b.issues())
        if (!i.warning) errors += i.Format() + "\n";
    ASSERT_TRUE(scene) << errors;
    engine->ReplaceScene(std::move(scene));
}

std::string EngineTest::LoadErrors(const std::string& json, const std::string& file) {
    SceneBuilder b(file, SceneManager::Templates());
    auto scene = b.BuildScene(Json::parse(json));
    std::string out;
    for (auto& i : b.issues()) out += i.Format() + "\n";
    return out;
}

void ExpectCleanFolder(const std::string& dir, const std::string& assetsDir, int files) {
    std::ostringstream out;
    EXPECT_EQ(ValidateScenes(dir, assetsDir, out), 0);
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
            auto& fields = used[c["type"].get<std::string>()];
            const Json values = c.value("fields", Json::object());
            for (auto& [k, v] : values.items()) fields.insert(k);
        }
        for (auto& ch : children) walk(ch);
    };
    for (auto& o : j["objects"]) walk(o);
    for (const char* name : types)
        Registry::Find(name)->ForEachField([&](const TypeInfo&, const FieldInfo& f) {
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
