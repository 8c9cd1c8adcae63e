#include "tests/testkit.h"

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

GameObject& EngineTest::Obj(const std::string& path) {
    GameObject* g = engine->FindByPath(path, true);
    if (!g) throw std::runtime_error("no object at " + path);
    return *g;
}

}  // namespace bb::test
