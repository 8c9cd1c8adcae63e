// A frame of the last fight against a frame of a plain level, in the same run: the level scene
// "1" with level 12 played by a monster that strikes as often as its buttons allow, 30 enemies
// walking the navigation mesh at it and swinging, and 50 destructible crates in the arena (some
// within the blows' reach, all falling and being pushed under physics); against level 1 with
// the monster standing still. Each iteration is one whole frame at 1/60 s: game logic, the
// navigation crowd, physics steps and the engine's own work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "combat/attackmanager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/packages/combatant_status.h"
#include "platform/packages/destructible.h"
#include "platform/packages/enemy_fighter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "platform/ui/canvas.h"

namespace bb {
namespace {

struct Store {
    std::string dir = "/tmp/bb_bench_combat_XXXXXX";
    bool ok = false;
    explicit Store(int level) {
        ok = mkdtemp(dir.data()) != nullptr;
        if (!ok) return;
        PlayerPrefs::Open(dir);
        PlayerPrefs::SetInt("openlevel", 12);
        PlayerPrefs::SetInt("key", level);
    }
    ~Store() {
        PlayerPrefs::Close();
        if (ok) std::filesystem::remove_all(dir);
    }
};

// Every wave's enemies out at once, copied up to `count` round the monster, and `crates`
// destructibles in rings about it. Nobody dies, so the load stays the same frame after frame.
bool Crowd(int count, int crates) {
    Ref<GameObject> level = GameObject::Find("Levels/Level12");
    Ref<GameObject> monster = GameObject::FindWithTag("Player");
    Ref<Transform> found = level ? level->transform().Find("Wave1/Enemy1") : Ref<Transform>();
    if (!found || !monster) return false;
    GameObject& model = found->gameObject();
    const Vector3 centre = monster->transform().position();
    Ref<GameObject> waves = GameObject::Find("Levels/Level12/Waves");
    if (waves) waves->SetActive(false);  // the copies below are the fight
    for (int i = 0; i < count; ++i) {
        const float a = 6.2832f * i / count, r = 12.0f + 6.0f * (i % 3);
        Ref<GameObject> e =
            Instantiate(model, centre + Vector3(r * std::cos(a), -0.5f, r * std::sin(a)),
                        Quaternion(1, 0, 0, 0));
        e->GetComponent<CombatantStatus>()->hitPoints = 1e9f;
        e->GetComponent<EnemyFighter>()->attackDamage = 0.001f;
    }
    for (int i = 0; i < crates; ++i) {
        const float a = 6.2832f * i / 25, r = i < 25 ? 3.5f : 8.0f;
        Ref<GameObject> c = GameObject::Create("Crate" + std::to_string(i));
        c->transform().SetPosition(centre + Vector3(r * std::cos(a), 0, r * std::sin(a)));
        c->AddComponent<BoxCollider>();
        c->AddComponent<Rigidbody>().mass = 20;
        Destructible& d = c->AddComponent<Destructible>();
        d.hitPoints = 1e9f;
    }
    return static_cast<int>(GameObject::FindGameObjectsWithTag("Enemy").size()) == count;
}

void Strike(brumbolt::attackmanager& attacks, int frame) {
    if (frame % 111 == 0) {
        attacks.attack1();
        attacks.attack2();
    }
}

void Run(benchmark::State& state, int level, int enemies, int crates) {
    Store store(level);
    if (!store.ok) return state.SkipWithError("cannot make a temp folder");
    Engine engine;
    SceneManager scenes(engine, std::string(BB_SOURCE_DIR) + "/assets", false);
    if (!scenes.LoadNow("1")) return state.SkipWithError("scene 1 did not load");
    engine.RunFrames(2);
    Ref<GameObject> monster = GameObject::FindWithTag("Player");
    Ref<brumbolt::attackmanager> attacks =
        monster ? monster->GetComponent<brumbolt::attackmanager>() : Ref<brumbolt::attackmanager>();
    if (!attacks) return state.SkipWithError("no monster with its attacks");
    if ((enemies || crates) && !Crowd(enemies, crates))
        return state.SkipWithError("level 12's enemies are not where they were");
    engine.RunFrames(240);  // the crowd walks up and the crates settle
    Debug::Clear();
    int frame = 0;
    for (auto _ : state) {
        if (enemies) Strike(*attacks, frame++);
        engine.Frame(1.0 / 60.0);
        if (frame % 600 == 0) Debug::Clear();
    }
    state.counters["enemies"] = enemies;
    state.counters["destructibles"] = crates;
}

void BM_FramePlainLevel(benchmark::State& state) {
    Run(state, 1, 0, 0);
}
BENCHMARK(BM_FramePlainLevel)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FrameLastFight(benchmark::State& state) {
    Run(state, 12, 30, 50);
}
BENCHMARK(BM_FrameLastFight)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace bb

BENCHMARK_MAIN();
