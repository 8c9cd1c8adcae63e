// The destruction tally in the level fixture: the per-level rule of every `lvlno`, the texts,
// the health bar and the success or failure it brings, with the reports arriving the way the
// fighting kit and the destructible objects send them.
#include "combat/deathcounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "level/level_test_fixture.h"
#include "platform/packages/combat_reports.h"
#include "platform/packages/combatant_status.h"
#include "platform/ui/image.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

class TallyTest : public LevelTest {
  protected:
    // The level opened with a tally beside it (rule `lvlno`, editor target `t`); play begun.
    void Start(int lvlno, int t) {
        Open();
        Ref<GameObject> ui = GameObject::Create("Tally");
        tally = &ui->AddComponent<deathcounts>();
        tally->lvlno = lvlno;
        tally->t = t;
        tally->enemydeaths = &GameObject::Create("Kills", &ui->transform())->AddComponent<Text>();
        tally->carsdestroy = &GameObject::Create("Cars", &ui->transform())->AddComponent<Text>();
        tally->Mask = &GameObject::Create("Bar", &ui->transform())->AddComponent<Image>();
        Animator& kid = GameObject::Create("Kid")->AddComponent<Animator>();
        kid.controller = AnimatorController::FromJson(Json::parse(
            R"({ "parameters": [ { "name": "dance", "type": "trigger" } ],
                 "layers": [ { "name": "Base", "states": [ { "name": "Idle" } ] } ] })"));
        tally->kidanim = &kid;
        monster = &Obj("Monster").AddComponent<CombatantStatus>();
        monster->hitPoints = 10000;
        Play();
        adsFrom = AdService::Instance().requests().size();
    }
    static void Kills(int n) {
        for (int i = 0; i < n; ++i) {
            Ref<GameObject> g = GameObject::Create("Enemy");
            g->SetTag("Enemy");
            g->AddComponent<CombatantStatus>().TakeHit(1000);
        }
    }
    static void Wrecks(int n) {
        for (int i = 0; i < n; ++i) CombatReports::Receiver()->ObjectDestroyed();
    }
    // Adverts asked for (refused or not: one may still be showing from the last).
    size_t Shown(const std::string& advert) const {
        const auto ads = Ads(adsFrom);
        return std::count_if(ads.begin(), ads.end(),
                             [&](const std::string& a) { return a.rfind(advert, 0) == 0; });
    }
    size_t Successes() { return Shown("ShowInterstitial(3)"); }
    size_t Failures() { return Shown("ShowInterstitial(4)"); }
    std::string KillText() { return tally->enemydeaths->text; }
    std::string CarText() { return tally->carsdestroy->text; }

    deathcounts* tally = nullptr;
    size_t adsFrom = 0;  // the adverts of this start of the level
    CombatantStatus* monster = nullptr;
};

TEST_F(TallyTest, EveryLevelRuleSetsItsTargetAndWinsWhenTheTallyReachesIt) {
    struct Case {
        int lvlno, t;
        int kills, cars;  // all reported within one frame
        std::string killText, carText;
        bool won, dance;
    } cases[] = {
        {1, 3, 4, 0, "4/5", "", false, false},    {1, 3, 5, 0, "5/5", "", true, true},
        {2, 0, 6, 0, "6/5", "", true, true},  // two kills in one frame step over 5
        {6, 0, 5, 0, "5/5", "", true, true},      {9, 0, 5, 0, "5/5", "", true, true},
        {3, 7, 9, 5, "9/0", "", false, false},    {7, 7, 0, 0, "0/0", "", false, false},
        {5, 0, 5, 0, "5/10", "", false, false},   {5, 0, 10, 0, "10/10", "", true, false},
        {8, 0, 14, 0, "14/15", "", false, false}, {8, 0, 15, 0, "15/15", "", true, true},
        {4, 3, 2, 4, "2/3", "4/5", false, false}, {4, 3, 0, 5, "0/3", "5/5", true, false},
        {10, 3, 0, 6, "0/3", "6/5", true, false},  // two cars in one blow, 4 to 6
        {0, 7, 12, 9, "12/7", "", false, false},  {11, 7, 7, 9, "7/7", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lvlno " + std::to_string(c.lvlno) + ", " + std::to_string(c.kills) +
                     " kills, " + std::to_string(c.cars) + " cars");
        Start(c.lvlno, c.t);
        EXPECT_EQ(deathcounts::instance.get(), tally);
        EXPECT_EQ(deathcounts::count, 0);
        Kills(c.kills);
        Wrecks(c.cars);
        Frames(1);
        EXPECT_EQ(KillText(), c.killText);
        EXPECT_EQ(CarText(), c.carText);
        EXPECT_EQ(Successes(), c.won ? 1u : 0u);
        EXPECT_EQ(tally->kidanim->GetBool("dance"), c.dance);
        Seconds(3);  // asked every frame, the level still ends once
        EXPECT_EQ(Successes(), c.won ? 1u : 0u);
        EXPECT_EQ(Active("PopCanvas/LevelUpPopup"), c.won);
        EXPECT_EQ(Failures(), 0u);
    }
}

TEST_F(TallyTest, AKillShowsAgainstTenUntilTheNextFrame) {
    Start(1, 0);
    EXPECT_EQ(KillText(), "0/5");
    Kills(1);
    EXPECT_EQ(KillText(), "1/10");
    EXPECT_TRUE(Debug::Contains("1"));
    Frames(1);
    EXPECT_EQ(KillText(), "1/5");
}

// The bar drains by each hit's damage over 500; below 0.05 it is emptied and the level lost at
// the tally's next update, once, even though the rule asks every frame.
TEST_F(TallyTest, HitsDrainTheBarAndANearlyEmptyBarLosesTheLevel) {
    struct Case {
        std::vector<float> hits;
        float bar;
        bool lost;
    } cases[] = {
        {{50}, 0.9f, false}, {{100, 300}, 0.2f, false},
        {{500}, 0, true},    {{400, 90}, 0, true},  // 0.02 left
        {{800}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.hits));
        Start(1, 0);
        for (float h : c.hits) monster->TakeHit(h);
        EXPECT_FLOAT_EQ(tally->increment1, c.hits.back() / 500);
        EXPECT_EQ(Failures(), 0u) << "not before the tally's next update";
        Frames(1);
        EXPECT_NEAR(tally->Mask->fillAmount(), c.bar, 1e-5);
        EXPECT_EQ(Failures(), c.lost ? 1u : 0u);
        Seconds(3);
        EXPECT_EQ(Failures(), c.lost ? 1u : 0u);
        EXPECT_EQ(Active("PopCanvas/LevelFailPopup"), c.lost);
    }
}

// A won level stays won: the bar emptied afterwards, or the timer running out, changes nothing.
TEST_F(TallyTest, AfterAWinNeitherTheBarNorTheTimerEndsTheLevelAgain) {
    Start(5, 0);
    Kills(10);
    Frames(1);
    monster->TakeHit(600);
    level().ObjectiveTimer = 0.01f;
    Seconds(3);
    EXPECT_EQ(Successes(), 1u);
    EXPECT_EQ(Failures(), 0u);
    EXPECT_TRUE(Active("PopCanvas/LevelUpPopup"));
    EXPECT_FALSE(Active("PopCanvas/LevelFailPopup"));
}

}  // namespace
}  // namespace bb::test
