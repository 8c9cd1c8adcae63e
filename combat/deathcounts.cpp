#include "combat/deathcounts.h"

#include <sstream>
#include <string>

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/fresh_start.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/packages/combat_reports.h"

using namespace bb;

namespace brumbolt {

Ref<deathcounts> deathcounts::instance;

namespace {

// The three reports reach the scene's tally through its shared instance; made while no tally
// has started, they are dropped.
class TallyReports final : public CombatReports {
  public:
    void ObjectDestroyed() override { ++deathcounts::count; }
    int DestroyedCount() override { return deathcounts::count; }
    void HitTaken(CombatantStatus& who) override {
        if (!deathcounts::instance) return;
        deathcounts& tally = *deathcounts::instance;
        tally.hitStatus = &who;
        Engine::Get().Guard(&tally, "helathfun", [&] { tally.helathfun(); });
    }
    void EnemyDied(CombatantStatus&) override {
        if (!deathcounts::instance) return;
        deathcounts& tally = *deathcounts::instance;
        Engine::Get().Guard(&tally, "mycount", [&] { tally.mycount(); });
    }
};

TallyReports reports;
[[maybe_unused]] const bool installed = (CombatReports::Install(&reports), true);
[[maybe_unused]] const bool resets =
    AddServiceReset([](const FreshStart&) { deathcounts::count = 0; });

std::string Tally(int32_t n, int32_t of) {
    return std::to_string(n) + "/" + std::to_string(of);
}

}  // namespace

void deathcounts::Start() {
    instance = this;
    count = 0;
    a = 0;
    enemydeaths->text = Tally(0, t);
}

// A target counts as met once the tally reaches or passes it: two cars wrecked by one blow, or
// two enemies felled in one frame, must not step over the only value that would win.
void deathcounts::Update() {
    enemydeaths->text = Tally(a, t);
    switch (lvlno) {
        case 1:
        case 2:
        case 6:
        case 9:
            t = 5;
            if (a >= 5) {
                kidanim->SetTrigger("dance");
                Won();
            }
            break;
        case 3:
        case 7:
            t = 0;
            break;
        case 5:
            t = 10;
            if (a >= 10) Won();
            break;
        case 4:
        case 10:
            carsdestroy->text = std::to_string(count) + "/5";
            if (count >= 5) Won();
            break;
        case 8:
            t = 15;
            if (a >= 15) {
                kidanim->SetTrigger("dance");
                Won();
            }
            break;
        default:
            break;
    }
    if (static_cast<double>(Mask->fillAmount()) < kFailBelow) {
        Mask->SetFillAmount(0);
        Lost();
    }
}

// Asked every frame while its condition holds; the level manager ends a level once, so the
// popup, the advert and the stored progress come once and a later timer or bar cannot undo it.
void deathcounts::Won() {
    if (LevelManager::instance)
        LevelManager::instance->MissionSucceeded();
    else
        GameManager::Instance->onSuccess();
}

void deathcounts::Lost() {
    if (GameManager::Instance) GameManager::Instance->SetFailReason("Your health ran out");
    if (LevelManager::instance)
        LevelManager::instance->Failed();
    else
        GameManager::Instance->onFail();
}

void deathcounts::helathfun() {
    if (!hitStatus)
        if (Ref<GameObject> monster = GameObject::FindWithTag("Player"))
            hitStatus = monster->GetComponent<CombatantStatus>();
    increment1 = hitStatus->lastDamage / kFullBar;
    std::ostringstream line;
    line << increment1;
    Debug::Log(line.str());
    Mask->SetFillAmount(Mask->fillAmount() - increment1);
}

void deathcounts::mycount() {
    a += 1;
    enemydeaths->text = Tally(a, 10);
    Debug::Log(std::to_string(a));
}

namespace {
// The car text only counts in the car levels, the dancer only celebrates some kill targets.
bool CountsCars(const deathcounts& d) {
    return d.lvlno == 4 || d.lvlno == 10;
}
bool Celebrates(const deathcounts& d) {
    return d.lvlno == 1 || d.lvlno == 2 || d.lvlno == 6 || d.lvlno == 9 || d.lvlno == 8;
}
}  // namespace

BB_REGISTER(deathcounts, "deathcounts") {
    type.Field("lvlno", &deathcounts::lvlno);
    type.Field("carsdestroy", &deathcounts::carsdestroy, CountsCars);
    type.State("increment1", &deathcounts::increment1);
    type.Field("Mask", &deathcounts::Mask);
    type.Field("enemydeaths", &deathcounts::enemydeaths);
    type.Field("kidanim", &deathcounts::kidanim, Celebrates);
    type.State("a", &deathcounts::a);
    type.Field("t", &deathcounts::t);
    type.State("hitStatus", &deathcounts::hitStatus);
    type.Static("instance", &deathcounts::instance);
    type.Op("helathfun", &deathcounts::helathfun);
    type.Op("mycount", &deathcounts::mycount);
}

}  // namespace brumbolt
