// The destructible objects and the fighting kit on small scenes: what a melee strike reaches,
// how an object breaks, the reports the game's tally gets, and enemies that walk up to the
// monster on the navigation mesh and fight it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/packages/combat_reports.h"
#include "platform/packages/combatant_status.h"
#include "platform/packages/destructible.h"
#include "platform/packages/enemy_fighter.h"
#include "platform/packages/melee_damage_area.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "tests/testkit.h"

namespace bb::test {
namespace {

// Stands in for the game's tally and keeps what it was told.
struct Recorder : CombatReports {
    int destroyed = 0;
    std::vector<float> hits;  // the damage the status held when it reported
    std::vector<std::string> deaths;
    void ObjectDestroyed() override { ++destroyed; }
    int DestroyedCount() override { return destroyed; }
    // Reads the damage from the status itself, which works because TakeHit sets lastDamage before
    // it reports.
    void HitTaken(CombatantStatus& who) override { hits.push_back(who.lastDamage); }
    // Keeps a copy of the name, not the fighter, because a fallen enemy's object is removed while
    // the test may still read the list.
    void EnemyDied(CombatantStatus& who) override { deaths.push_back(who.gameObject().name()); }
};

class CombatKit : public EngineTest {
  protected:
    Recorder recorder;
    // Initialised before the constructor body runs, so it holds the receiver that was installed
    // before the recorder replaced it.
    CombatReports* before = CombatReports::Receiver();
    CombatKit() { CombatReports::Install(&recorder); }
    // Puts the earlier receiver back before the recorder member is destroyed; otherwise the static
    // receiver would point at a dead object once the test ends.
    ~CombatKit() override { CombatReports::Install(before); }
};

// Builds the JSON of one object with a box collider. `more` is pasted straight after the collider,
// inside the component list, so it must be empty or start with a comma. The closing "] }" then
// ends whichever list and object `more` left open, normally the component list and the object
// itself. Name and tag go in unescaped.
std::string Thing(const std::string& name, const std::string& tag, float x, bool trigger,
                  const std::string& more, float z = 0) {
    return R"({ "name": ")" + name + R"(", "tag": ")" + tag + R"(", "transform": { "position": [)" +
           std::to_string(x) + ", 0, " + std::to_string(z) +
           R"(] }, "components": [
            { "type": "BoxCollider", "fields": { "isTrigger": )" +
           (trigger ? "true" : "false") + R"( } } )" + more + "] }";
}

TEST_F(CombatKit, AStrikeReachesEachObjectWithinItsRadiusOnce) {
    const std::string destructible =
        R"(, { "type": "Destructible", "fields": { "hitPoints": 100 } })";
    const std::string body = R"(, { "type": "Rigidbody", "fields": { "useGravity": false } })";
    // Twice: a body with two colliders (its own and a child's) is still hit once.
    const std::string twoColliders =
        R"(, { "type": "Destructible", "fields": { "hitPoints": 100 } } ],
            "children": [ { "name": "Extra", "components": [ { "type": "BoxCollider" } )";
    // The area stands at the origin with a radius of 3, so only Outside, at 5, is out of range;
    // Trigger and Striker are near enough and must be spared for what they are. The text for Twice
    // ends inside its child list, so the extra "] }," after it closes that list and Twice before
    // Crate begins.
    Load(R"({ "scene": "T", "objects": [
        { "name": "Area", "components": [ { "type": "MeleeDamageArea",
            "fields": { "radius": 3, "damage": 30, "pushForce": 10 } } ] },
        )" +
         Thing("Inside", "Untagged", 2, false, destructible) + "," +
         Thing("Outside", "Untagged", 5, false, destructible) + "," +
         Thing("Trigger", "Untagged", 1, true, destructible) + "," +
         Thing("Striker", "Player", 0.5f, false, destructible) + "," +
         Thing("Twice", "Untagged", -1.5f, false, twoColliders) + "] }," +
         Thing("Crate", "Untagged", 0, false, body, 1.5f) + "] }");
    Frames(2);
    Get<MeleeDamageArea>("Area").Strike();
    // A strike takes 30 from 100 and leaves 70. Twice would be at 40 if each of its two colliders
    // counted as a hit.
    struct Case {
        const char* path;
        float hitPoints;
    } cases[] = {
        {"Inside", 70}, {"Outside", 100}, {"Trigger", 100}, {"Striker", 100}, {"Twice", 70}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Get<Destructible>(c.path).hitPoints, c.hitPoints) << c.path;
    // Inside and Twice make the two damaged; Crate has a rigid body but no Destructible, so it
    // counts as pushed only.
    EXPECT_EQ(Get<MeleeDamageArea>("Area").damagedLastStrike, 2);
    EXPECT_EQ(Get<MeleeDamageArea>("Area").pushedLastStrike, 1);
    Frames(2);
    // Crate sits at z 1.5 straight ahead of the area, so away from the centre means along +z.
    EXPECT_GT(Get<Rigidbody>("Crate").velocity.z, 1) << "pushed away from the centre";
}

TEST_F(CombatKit, ADestroyedObjectGivesWayToPiecesThatFlyApartAndGo) {
    // Two hits of 30 against 50 points leave 20 and then pass zero, so only the flags can keep the
    // car whole.
    struct Case {
        bool invulnerable, canBeDestroyed, breaks;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.invulnerable) + std::to_string(c.canBeDestroyed));
        // One recorder serves all the cases. It is reset before the load because the object logs
        // the tally's count as it starts.
        recorder.destroyed = 0;
        Load(R"({ "scene": "T", "objects": [
            { "name": "Car", "transform": { "position": [0, 0, 4] }, "components": [
                { "type": "BoxCollider" },
                { "type": "Destructible", "fields": { "hitPoints": 50, "invulnerable": )" +
             std::string(c.invulnerable ? "true" : "false") + R"(, "canBeDestroyed": )" +
             (c.canBeDestroyed ? "true" : "false") + R"(,
                  "brokenVersion": { "template": "TestWreck" }, "effect": { "template": "TestPuff" },
                  "scatterSpeed": 5, "piecesLifetime": 3 } } ] } ] })");
        Frames(1);
        EXPECT_TRUE(Debug::Contains("0")) << "the tally's count as it starts";
        Get<Destructible>("Car").ApplyDamage(30);
        Get<Destructible>("Car").ApplyDamage(30);
        Frames(3);
        EXPECT_EQ(recorder.destroyed, c.breaks ? 1 : 0);
        EXPECT_EQ(!GameObject::Find("Car"), c.breaks);
        // Asserts, since the lines below reach into the wreck's pieces and cannot go on without
        // it.
        ASSERT_EQ(static_cast<bool>(GameObject::Find("Wreck")), c.breaks);
        if (!c.breaks) continue;
        EXPECT_LT(Get<Rigidbody>("Wreck/Left").velocity.x, -3);
        EXPECT_GT(Get<Rigidbody>("Wreck/Right").velocity.x, 3);
        EXPECT_TRUE(GameObject::Find("Puff"));
        Seconds(0.6);
        EXPECT_FALSE(GameObject::Find("Puff")) << "the effect goes once played";
        EXPECT_TRUE(GameObject::Find("Wreck"));
        // With the 0.6 s before, this makes 3.1 s, just past the pieces' lifetime of 3.
        Seconds(2.5);
        EXPECT_FALSE(GameObject::Find("Wreck"));
    }
}

TEST_F(CombatKit, TheMonstersHitsAndTheEnemiesDeathsAreReported) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "Monster", "tag": "Player", "components": [
            { "type": "CombatantStatus", "fields": { "hitPoints": 500, "fallOnDeath": false } } ] },
        { "name": "Grunt", "tag": "Enemy", "components": [
            { "type": "CombatantStatus", "fields": { "hitPoints": 40, "corpseLifetime": 1 } } ],
          "children": [ { "name": "Body", "components": [ { "type": "MeshRenderer",
            "fields": { "material": { "color": [1, 0, 0, 1] } } } ] },
            { "name": "Model", "components": [ { "type": "SkinnedMeshRenderer",
              "fields": { "material": { "color": [0, 0, 1, 1] } } } ] } ] },
        { "name": "Passer", "components": [
            { "type": "CombatantStatus", "fields": { "hitPoints": 10 } } ] } ] })");
    Frames(1);
    auto& monster = Get<CombatantStatus>("Monster");
    monster.TakeHit(25);
    monster.TakeHit(60);
    EXPECT_EQ(recorder.hits, (std::vector<float>{25, 60}));

    auto& grunt = Get<CombatantStatus>("Grunt");
    grunt.TakeHit(30);
    EXPECT_TRUE(grunt.flashing);
    // The flash lights a model as well as a plain mesh, and gives each its colour back.
    EXPECT_EQ(Get<MeshRenderer>("Grunt/Body").material()->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(Get<SkinnedMeshRenderer>("Grunt/Model").material()->color, (Color{1, 1, 1, 1}));
    // Twice the default flash time of 0.15 s.
    Seconds(0.3);
    EXPECT_FALSE(grunt.flashing);
    EXPECT_EQ(Get<MeshRenderer>("Grunt/Body").material()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(Get<SkinnedMeshRenderer>("Grunt/Model").material()->color, (Color{0, 0, 1, 1}));
    // The first hit left 40 - 30 = 10, so this one takes the grunt to -20 and kills it.
    grunt.TakeHit(30);
    grunt.TakeHit(30);  // already dead: neither counted nor reported again
    // Dies as well, at 10 - 50 = -40, but without the Enemy tag its death goes unreported.
    Get<CombatantStatus>("Passer").TakeHit(50);
    EXPECT_EQ(recorder.deaths, (std::vector<std::string>{"Grunt"}));
    EXPECT_EQ(grunt.hitsTaken, 2);
    // The fall takes 0.5 s and ends 85 degrees over, where the up vector's y is about 0.09. The
    // corpse's 1 s starts only then, so the body goes about 1.5 s after death.
    Seconds(0.6);
    EXPECT_LT(Obj("Grunt").transform().up().y, 0.2f) << "fallen over";
    Seconds(1);
    EXPECT_FALSE(GameObject::Find("Grunt"));
    EXPECT_EQ(recorder.hits.size(), 2u) << "only the monster's hits are reported";
}

// On a floor: an enemy 15 m off walks up, swings on its cool-down and lands blows while the
// monster stands within reach; a monster that walks off is not hit, a dead enemy stops.
TEST_F(CombatKit, EnemiesWalkUpToTheMonsterAndFightItOnACooldown) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "Floor", "transform": { "position": [0, -0.5, 0], "scale": [60, 1, 60] },
          "components": [ { "type": "BoxCollider" } ] },
        { "name": "Monster", "tag": "Player", "transform": { "position": [0, 1, 0] },
          "components": [ { "type": "CombatantStatus", "fields": { "hitPoints": 500 } } ] },
        { "name": "Grunt", "tag": "Enemy", "transform": { "position": [15, 1, 0] },
          "components": [
            { "type": "CapsuleCollider" }, { "type": "Rigidbody", "fields": { "isKinematic": true } },
            { "type": "NavMeshAgent", "fields": { "speed": 5, "baseOffset": 1 } },
            { "type": "CombatantStatus", "fields": { "hitPoints": 60 } },
            { "type": "EnemyFighter", "fields": { "attackRange": 2.5, "attackDamage": 20,
                "attackCooldown": 2, "windUp": 0.5 } } ] } ] })");
    auto& fighter = Get<EnemyFighter>("Grunt");
    // The walk is about 15 - 2.5 = 12.5 m, or 2.5 s at full speed; the check below leaves slack.
    const double walked = Until([&] { return fighter.swings > 0; }, 10);
    EXPECT_GT(walked, 1.5) << "15 m at 5 m/s less the reach";
    // Counted from the first swing, swings start at 0, 2 and 4 s and blows fall at 0.5, 2.5 and
    // 4.5 s, so 4.1 s lies inside the third wind-up.
    Seconds(4.1);  // two blows landed, the third swing winds up
    EXPECT_EQ(fighter.swings, 3);
    EXPECT_EQ(recorder.hits, (std::vector<float>{20, 20}));
    ASSERT_TRUE(fighter.windingUp);
    Obj("Monster").transform().SetPosition({-20, 1, 0});  // out of reach before the blow lands
    // Carries the clock to about 4.7 s, past the moment of the third blow.
    Seconds(0.6);
    EXPECT_EQ(fighter.blowsLanded, 2);
    EXPECT_EQ(recorder.hits.size(), 2u);

    Get<CombatantStatus>("Grunt").TakeHit(100);
    const int swings = fighter.swings;
    // Puts the monster right on top of the grunt, so that distance cannot be what stops the
    // swings.
    Obj("Monster").transform().SetPosition(Obj("Grunt").transform().position());
    // Longer than the 2 s cool-down, so a living grunt would have swung again. It is also shorter
    // than the 0.5 s fall plus the default 3 s corpse lifetime, so `fighter` still refers to a
    // live component.
    Seconds(3);
    EXPECT_EQ(fighter.swings, swings);
    EXPECT_EQ(recorder.deaths, (std::vector<std::string>{"Grunt"}));
}

}  // namespace
}  // namespace bb::test
