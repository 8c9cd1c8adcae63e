// Walkers on the navigation mesh, as the patrolling teachers and walking pedestrians use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/json.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_cache.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/testkit.h"

namespace bb {
namespace {

// Runs walkers through small levels written as JSON and checks where they end up, what they report
// and what gets logged. Level loads the scene and hands back its agent; a test then sets a
// destination, steps frames, and reads the transform through At to compare it with the agent's own
// fields. Other tests query the running scene's mesh directly, or build one on a second thread.
// The cache tests reuse the same levels with a folder set, so that loading one twice shows whether
// its mesh was built or read back.
class NavTest : public test::EngineTest {
  protected:
    // A 20 m floor (top at y = 0), `more` objects, and a walker at (0, 0, -5).
    NavMeshAgent& Level(const std::string& more = "") {
        // The text of `more` lands straight after the Walker object, inside the array, so it must
        // be empty or begin with a comma and hold whole objects.
        Load(R"({ "scene": "T", "objects": [
            { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [
                { "type": "BoxCollider", "fields": { "size": [20, 1, 20] } } ] },
            { "name": "Walker", "transform": { "position": [0, 0, -5] }, "components": [
                { "type": "NavMeshAgent", "fields": { "speed": 3.5, "radius": 0.4 } } ] } )" +
             more + "] }");
        return Get<NavMeshAgent>("Walker");
    }
    // Looks the walker up by name at each call, so it also works after a test has loaded another
    // level.
    Vector3 At() { return Obj("Walker").transform().position(); }
};

// Spans x from -4 to 4 and z from -0.25 to 0.25, across the straight line from the walker to (0,
// 0, 5). The floor reaches x = 10 on both sides, which leaves a way round either end.
const char* kWall = R"(, { "name": "Wall", "transform": { "position": [0, 1, 0] }, "components": [
    { "type": "BoxCollider", "fields": { "size": [8, 2, 0.5] } } ] })";

TEST_F(NavTest, AWalkerGoesAroundAWallToItsDestinationAndThenHasLittleLeftToGo) {
    auto& agent = Level(kWall);
    EXPECT_EQ(agent.remainingDistance, 0.0f) << "no destination yet";
    EXPECT_FALSE(agent.hasPath);
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    // The search has not run when SetDestination returns; it takes a frame. Until then
    // remainingDistance says nothing about the new way, so it is read only after the step.
    EXPECT_TRUE(agent.pathPending);
    Frames(1);
    EXPECT_FALSE(agent.pathPending);
    // Round a corner of the wall at x = 4 the way is about 2 * 6.2 + 0.5 = 12.9 m even before the
    // walker's radius is added, so 10 is passed with room to spare.
    EXPECT_GT(agent.remainingDistance, 10.0f)
        << "the way round is longer than the 10 m straight line";
    float widest = 0;
    Vector3 before = At();
    // Gives up after 900 frames, 15 seconds at 60 a second, so a walker that gets stuck fails the
    // checks below instead of hanging the test. At 3.5 m/s the way takes about 4 seconds.
    for (int i = 0; i < 60 * 15 && agent.remainingDistance >= 0.5f; ++i) {
        Frames(1);
        const Vector3 now = At();
        // A change in the sign of z between two frames means the walker passed z = 0 in that step.
        // If it does not cross at all, widest stays 0 and the check below fails too.
        if ((before.z < 0) != (now.z < 0))
            widest = std::fabs(now.x);  // where it crossed the wall's line
        before = now;
    }
    EXPECT_GT(widest, 4.0f) << "it crossed where the wall stands";
    EXPECT_LT(agent.remainingDistance, 0.5f);
    EXPECT_LT(glm::length(At() - Vector3(0, 0, 5)), 0.5f);
    EXPECT_NEAR(At().y, 0.0f, 0.02f);
    // Arriving does not drop the path; only the ResetPath call further down clears it.
    EXPECT_TRUE(agent.hasPath);
    // The loop ends while up to 0.5 m is still to go, so another second lets the walker finish and
    // come to rest.
    Frames(60);
    EXPECT_LT(glm::length(agent.velocity), 0.1f) << "it stands at its destination";
    EXPECT_LT(agent.remainingDistance, 0.1f);
    agent.ResetPath();
    EXPECT_EQ(agent.remainingDistance, 0.0f);
    EXPECT_FALSE(agent.hasPath);
}

TEST_F(NavTest, ItFacesTheWayItWalksAndItsVelocityIsThatOfItsSteps) {
    auto& agent = Level();
    agent.SetDestination({0, 0, 5});
    // With the default acceleration of 8, full speed takes about 0.44 s, and 10 m takes about 3 s.
    // One second in, the walker is at full speed and not yet slowing down.
    Frames(60);
    EXPECT_NEAR(agent.velocity.z, 3.5f, 0.2f);
    EXPECT_NEAR(agent.velocity.y, 0.0f, 0.05f);
    EXPECT_GT(Obj("Walker").transform().forward().z, 0.99f);
    const float z = At().z;
    Frames(6);
    // Six frames are a tenth of a second, so the transform itself must advance 0.35 m. This ties
    // the reported velocity to real movement.
    EXPECT_NEAR(At().z - z, 3.5f * 0.1f, 0.03f);
}

TEST_F(NavTest, AHaltedWalkerStandsStillAndKeepsItsDestinationForLater) {
    // Both ways of halting go through the same checks. The lambdas capture nothing, which is what
    // lets them convert to plain function pointers.
    struct Way {
        const char* name;
        void (*halt)(NavMeshAgent&, bool);
    };
    const Way ways[] = {
        {"switched off", [](NavMeshAgent& a, bool halt) { a.SetEnabled(!halt); }},
        {"stopped", [](NavMeshAgent& a, bool halt) { a.isStopped = halt; }},
    };
    for (const Way& way : ways) {
        // A fresh level for each way puts the walker back at z = -5 with no destination left from
        // the round before.
        auto& agent = Level();
        agent.SetDestination({0, 0, 5});
        Frames(60);
        way.halt(agent, true);
        Frames(30);  // a stopped walker slows down first
        // Taken after the slowing down, so that the next second measures drift alone and not the
        // braking distance.
        const Vector3 stopped = At();
        Frames(60);
        EXPECT_LT(glm::length(At() - stopped), 0.01f) << way.name;
        EXPECT_LT(glm::length(agent.velocity), 0.01f) << way.name;
        EXPECT_EQ(agent.destination, Vector3(0, 0, 5)) << way.name;
        way.halt(agent, false);
        // Four seconds allow up to 14 m at 3.5 m/s, more than the whole 10 m line, so what is left
        // after the halt fits in.
        Frames(60 * 4);
        EXPECT_LT(glm::length(At() - Vector3(0, 0, 5)), 0.5f) << way.name;
        EXPECT_LT(agent.remainingDistance, 0.5f) << way.name;
    }
}

TEST_F(NavTest, AWalkerPutElsewhereByCodeGoesOnFromThere) {
    auto& agent = Level();
    agent.SetDestination({5, 0, 5});
    Frames(30);
    // Writes the transform directly instead of calling Warp. The agent notices on the next frame
    // and may already take a step in it, hence the 0.2 tolerance below.
    Obj("Walker").transform().SetPosition({-5, 0, 5});
    Frames(1);
    EXPECT_LT(glm::length(At() - Vector3(-5, 0, 5)), 0.2f);
    // From (-5, 0, 5) the destination is 10 m away, about 3 seconds at full speed. It was not set
    // again, so arriving shows that it outlived the move.
    Frames(60 * 5);
    EXPECT_LT(glm::length(At() - Vector3(5, 0, 5)), 0.5f);

    // No frame is stepped before the position is read, because Warp has to move the transform at
    // once.
    ASSERT_TRUE(agent.Warp({3, 0, -3}));
    EXPECT_LT(glm::length(At() - Vector3(3, 0, -3)), 0.01f);
    EXPECT_FALSE(agent.Warp({300, 0, 0}));
}

// Someone standing about, at the teachers' walking pace: straight ahead on the line, a step
// ahead, or beside the destination, the walker goes round them and gets there.
TEST_F(NavTest, AWalkerGetsPastSomeoneStandingInItsWayAndReachesItsDestination) {
    // The bystander has the default radius 0.5 and the walker 0.4, so they touch when 0.9 m apart.
    // The one at z = -4.25 is only 0.75 m from the start, so those two begin overlapping.
    const Vector3 standers[] = {{0, 0, 0.3f}, {0, 0, -4.25f}, {1.5f, 0, 5}};
    for (const Vector3& at : standers) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{at.x, at.y, at.z}));
        auto& agent = Level(R"(, { "name": "Bystander", "transform": { "position": [)" +
                            std::to_string(at.x) + ", 0, " + std::to_string(at.z) +
                            R"(] }, "components": [ { "type": "NavMeshAgent" } ] })");
        // Set after loading, in place of the scene's 3.5. At this pace the 10 m take about 6.7
        // seconds, and the 15 below leave time for the detour.
        agent.speed = 1.5f;
        ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
        Seconds(15);
        EXPECT_LT(glm::length(At() - Vector3(0, 0, 5)), 0.1f);
        EXPECT_LT(agent.remainingDistance, 0.1f);
    }
}

TEST_F(NavTest, ADestinationOffTheMeshIsOneLogLineAndTheWalkerStays) {
    auto& agent = Level();
    EXPECT_FALSE(agent.SetDestination({100, 0, 100}));
    Frames(30);
    EXPECT_LT(glm::length(At() - Vector3(0, 0, -5)), 0.01f);
    EXPECT_EQ(agent.remainingDistance, 0.0f);
    EXPECT_FALSE(agent.pathPending);
    // Comparing the whole list checks the wording and also that 30 frames of standing there added
    // no second line.
    EXPECT_EQ(Debug::Texts(),
              (std::vector<std::string>{"NavMeshAgent on 'Walker': the destination (100, 0, 100) "
                                        "is not on the navigation mesh"}));
}

TEST_F(NavTest, AWalkerWithNothingToWalkOnIsOneLogLine) {
    // The scene has no collider at all, so there is no geometry to build a mesh from.
    Load(
        R"({ "scene": "T", "objects": [ { "name": "Walker", "components": [ { "type": "NavMeshAgent" } ] } ] })");
    Frames(30);
    EXPECT_EQ(Debug::Texts(),
              (std::vector<std::string>{
                  "NavMeshAgent on 'Walker': the scene has no navigation mesh to walk on"}));
    // Called after the log has been compared, so whatever this call may log does not count against
    // the single line.
    EXPECT_FALSE(Get<NavMeshAgent>("Walker").SetDestination({0, 0, 0}));
}

TEST_F(NavTest, OnlyEnabledSolidStaticGeometryShapesTheMesh) {
    // Each block, 3 m wide and too tall to reach the top of, stands alone on the floor at
    // x = 0, z = 0; the mesh has a hole only for a block that counts.
    struct Case {
        const char* what;
        // Spliced into the object's braces after its transform, so it can hold "active" as well as
        // "components".
        const char* block;  // the block's components, and whether it is active
        bool hole;
    };
    const Case cases[] = {
        {"static box",
         R"("components": [ { "type": "BoxCollider", "fields": { "size": [1, 1, 1] } } ])", true},
        {"static mesh",
         R"("components": [ { "type": "MeshCollider", "fields": { "mesh": "cube" } } ])", true},
        {"trigger",
         R"("components": [ { "type": "BoxCollider", "fields": { "size": [1, 1, 1], "isTrigger": true } } ])",
         false},
        {"body",
         R"("components": [ { "type": "BoxCollider", "fields": { "size": [1, 1, 1] } }, { "type": "Rigidbody" } ])",
         false},
        {"switched off",
         R"("components": [ { "type": "BoxCollider", "enabled": false, "fields": { "size": [1, 1, 1] } } ])",
         false},
        {"inactive",
         R"("active": false, "components": [ { "type": "BoxCollider", "fields": { "size": [1, 1, 1] } } ])",
         false},
    };
    for (const Case& c : cases) {
        // Scaled by 3, 5, 3 and centred at y = 2.5, the block covers x and z from -1.5 to 1.5 and
        // y from 0 to 5.
        Level(
            std::string(
                R"(, { "name": "Block", "transform": { "position": [0, 2.5, 0], "scale": [3, 5, 3] }, )") +
            c.block + " }");
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 3)) << c.what;
        // A block that counts keeps walkers 1.5 + 0.5 (agentRadius) = 2 m from the centre, within
        // the search distance of 3. Without a hole the nearest point is almost at the origin, so 1
        // m separates the two.
        EXPECT_EQ(hit.distance > 1.0f, c.hole)
            << c.what << ": nearest walkable point " << hit.distance << " away";
        // Rules out a hit on the block's top, 5 m up.
        EXPECT_NEAR(hit.position.y, 0.0f, 0.02f) << c.what;
    }
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({50, 0, 50}, hit, 5));
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavTest, AMeshCanBeBuiltOffTheMainThreadFromASceneStillBeingLoaded) {
    SceneBuilder b("level.json", SceneManager::Templates());
    // Built directly and not loaded into the engine, so this is not the running scene and the mesh
    // has to be asked for by passing it.
    std::unique_ptr<Scene> scene = b.BuildScene(Json::parse(R"({ "scene": "L", "objects": [
        { "name": "Ground", "transform": { "position": [0, -0.5, 0] }, "components": [
            { "type": "MeshCollider", "fields": { "mesh": "plane" } } ] },
        { "name": "Crates", "children": [
            { "name": "A", "transform": { "position": [2, 0.5, 0] }, "components": [ { "type": "BoxCollider" } ] },
            { "name": "B", "transform": { "position": [-2, 0.5, 0] }, "components": [ { "type": "BoxCollider" } ] } ] } ] })"));
    ASSERT_TRUE(scene);
    std::shared_ptr<NavMesh> mesh;
    std::thread loader([&] { mesh = NavMesh::Build(*scene); });
    // Joining before anything else keeps the scene to one thread at a time and makes the result
    // written to `mesh` visible here.
    loader.join();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->polygonCount(), 4);
    NavMeshHit hit;
    // The ground lies at y = -0.5 and the crates' undersides at 0. That gap of 0.5 is far below
    // agentHeight, so the floor under a crate is closed to walkers too.
    ASSERT_TRUE(mesh->Sample({2, -0.5f, 0}, hit, 3));
    EXPECT_GT(hit.distance, 0.5f) << "the crate at (2, 0) is no place to walk";
    ASSERT_TRUE(mesh->Sample({0, -0.5f, 3}, hit, 3));
    EXPECT_LT(hit.distance, 0.15f);
}

// The yard uses every physics and navigation component with its fields, as a designer sets them.
TEST_F(NavTest, TheYardValidatesAndItsBackgroundLoadBringsItsNavigationMeshAlong) {
    std::ostringstream report;
    EXPECT_EQ(ValidateScenes(test::FixtureDir() + "/physics/scenes",
                             test::FixtureDir() + "/physics", report),
              0);
    EXPECT_NE(report.str().find("1 scene files, 0 errors, 0 warnings"), std::string::npos)
        << report.str();

    // Destroys the old manager first. Assignment alone would construct the new one while the old
    // one still existed.
    scenes.reset();
    scenes = std::make_unique<SceneManager>(*engine, test::FixtureDir() + "/physics", true);
    auto op = SceneManager::LoadSceneAsync("Yard");
    // The load moves on while frames are stepped; the limit of 20 turns one that does not finish
    // into a failure at the next line.
    for (int i = 0; i < 20 && !op->isDone(); ++i) Frames(1);
    ASSERT_TRUE(op->isDone() && !op->failed());

    // The mesh is the one the loader built: the wall moved away afterwards still stands in it.
    Obj("Wall").transform().SetPosition({0, 1, 40});
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 3));
    EXPECT_GT(hit.distance, 0.5f);

    auto& walker = Get<NavMeshAgent>("Pedestrian");
    ASSERT_TRUE(walker.SetDestination({0, 0, 5}));
    Frames(60 * 8);
    EXPECT_LT(glm::length(Obj("Pedestrian").transform().position() - Vector3(0, 0, 5)), 0.5f);
    EXPECT_LT(walker.remainingDistance, 0.5f);
    EXPECT_NEAR(Obj("Ball").transform().position().y, 0.5f, 0.05f);
    EXPECT_TRUE(Get<Rigidbody>("Ball").IsSleeping());

    auto& monster = Get<CharacterController>("Monster");
    for (int i = 0; i < 60; ++i) {
        monster.SimpleMove({0, 0, 4});
        Frames(1);
    }
    EXPECT_TRUE(monster.isGrounded);
    EXPECT_LT(Obj("Monster").transform().position().z, -0.25f - 0.4f + 0.01f)
        << "the wall stops it";
    // Covers the load, the walk and the monster's push: none of them may log a line.
    EXPECT_TRUE(Debug::Texts().empty()) << testing::PrintToString(Debug::Texts());

    NavMesh::Rebuild();  // now from where the wall stands
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 3));
    EXPECT_LT(hit.distance, 0.05f);
}

// Meshes kept in a folder of the test's own, as the game keeps them under its data folder.
class NavCacheTest : public NavTest {
  protected:
    // Runs before a test loads its first level, so that level's mesh already goes through the
    // folder. `kept` is declared last but is constructed before this body runs.
    NavCacheTest() { NavMeshCache::SetDirectory(kept.str()); }
    // The directory is a static setting and would otherwise carry over into later tests. This body
    // runs before `kept` is destroyed.
    ~NavCacheTest() override { NavMeshCache::SetDirectory(""); }
    // Loads the level anew each time. The caller shares ownership of the mesh returned, so an
    // earlier one can still be queried after the next load.
    std::shared_ptr<NavMesh> Mesh(const std::string& more = kWall) {
        Level(more);
        return NavMesh::Current();
    }
    // The order of a directory listing is unspecified, so callers count the files, or take the
    // first when there is just one.
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> out;
        for (auto& e : std::filesystem::directory_iterator(kept.path())) out.push_back(e.path());
        return out;
    }
    test::TempDir kept{"brumbolt-navmesh"};
};

TEST_F(NavCacheTest, ALevelLoadedAgainReadsItsMeshBackAndOtherGeometryBuildsItsOwn) {
    auto built = Mesh();
    ASSERT_TRUE(built);
    EXPECT_FALSE(built->fromCache());
    ASSERT_EQ(Files().size(), 1u);

    auto again = Mesh();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->fromCache()) << "the second load builds nothing";
    EXPECT_EQ(again->polygonCount(), built->polygonCount());
    EXPECT_EQ(again->tileCount(), built->tileCount());
    // Takes a point inside the wall, one near its end and one near the floor's corner. Positions
    // are compared exactly, since a mesh read back should answer just as the built one does.
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(4.5f, 0, 0.5f), Vector3(-9, 0, 9)}) {
        NavMeshHit a, b;
        EXPECT_EQ(built->Sample(p, a, 3), again->Sample(p, b, 3));
        EXPECT_EQ(a.position, b.position);
    }
    // Walkers on the mesh read back go round the wall as on the one built.
    auto& agent = Get<NavMeshAgent>("Walker");
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    // pathPending is tested as well because remainingDistance can still be 0 from before the
    // search, which would end the wait at once.
    Until([&] { return !agent.pathPending && agent.remainingDistance < 0.5f; }, 15);

    struct Case {
        const char* what;
        std::string more;
    };
    // Each case differs from the first level in one thing only: the wall's place, its rotation or
    // its presence. Each must therefore give a key of its own.
    const Case changed[] = {
        {"the wall moved", R"(, { "name": "Wall", "transform": { "position": [0, 1, 1] },
            "components": [ { "type": "BoxCollider", "fields": { "size": [8, 2, 0.5] } } ] })"},
        {"the wall turned", R"(, { "name": "Wall", "transform": { "rotation": [0, 90, 0] },
            "components": [ { "type": "BoxCollider", "fields": { "size": [8, 2, 0.5] } } ] })"},
        {"no wall", ""},
    };
    for (const Case& c : changed) {
        auto mesh = Mesh(c.more);
        ASSERT_TRUE(mesh) << c.what;
        EXPECT_FALSE(mesh->fromCache()) << c.what;
    }
    // One file from the first level and one for each of the three changes; the second load of the
    // first level added none.
    EXPECT_EQ(Files().size(), 4u);
    // Same geometry as the level just loaded, whose mesh is already filed, so only the radius of
    // 0.3 instead of 0.5 can make the key differ.
    auto coarser = NavMesh::Build(NavMesh::CollectGeometry(engine->scene()),
                                  NavMeshBuildSettings{.agentRadius = 0.3f});
    ASSERT_TRUE(coarser);
    EXPECT_FALSE(coarser->fromCache()) << "other build settings are another mesh";
    EXPECT_TRUE(Debug::Texts().empty()) << testing::PrintToString(Debug::Texts());
}

TEST_F(NavCacheTest, AKeptMeshThatCannotBeTrustedIsBuiltAgainWithOneLogLine) {
    ASSERT_TRUE(Mesh());
    ASSERT_EQ(Files().size(), 1u);
    const std::filesystem::path file = Files().front();
    struct Damage {
        const char* what;
        const char* log;  // what the line says of it
        std::function<void(std::string&)> apply;
    };
    // Each edit aims at one check: the length, the checksum over the tiles, the mark at the start,
    // the format at byte 8 (set to 7, as the log line repeats) and the key, which byte 20 belongs
    // to.
    const Damage damages[] = {
        {"emptied", "damaged (0 bytes long)", [](std::string& b) { b.clear(); }},
        {"cut short", "damaged", [](std::string& b) { b.resize(b.size() / 2); }},
        {"grown", "damaged", [](std::string& b) { b += "more"; }},
        {"a byte of a tile flipped", "do not match their checksum",
         [](std::string& b) { b[b.size() - 40] ^= 0x10; }},
        {"not a mesh file", "not a navigation mesh file", [](std::string& b) { b[0] = 'X'; }},
        {"another format", "out of date (format 7", [](std::string& b) { b[8] = 7; }},
        {"another geometry's", "out of date (made from other geometry",
         [](std::string& b) { b[20] ^= 1; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string bytes;
        {
            // The inner scope closes the file before it is written again below. What is read is a
            // good file each time, because the round before ended with a rebuilt one.
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        d.apply(bytes);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Mesh reads the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        Debug::Clear();
        auto mesh = Mesh();
        ASSERT_TRUE(mesh);
        EXPECT_FALSE(mesh->fromCache());
        ASSERT_EQ(Debug::Texts().size(), 1u) << testing::PrintToString(Debug::Texts());
        EXPECT_NE(Debug::Texts()[0].find(file.string() + " is "), std::string::npos);
        EXPECT_NE(Debug::Texts()[0].find(d.log), std::string::npos) << Debug::Texts()[0];
        EXPECT_NE(Debug::Texts()[0].find("; building it again"), std::string::npos);
        Debug::Clear();
        // Loading once more shows that the rebuilt mesh replaced the damaged file, and leaves a
        // usable one for the next round.
        EXPECT_TRUE(Mesh()->fromCache()) << "the mesh built again is kept in its place";
        EXPECT_TRUE(Debug::Texts().empty());
    }

    // A folder that cannot be made: the mesh is built and used all the same.
    std::ofstream(kept / "plain") << "a file";
    // The parent of this path is an ordinary file, so the folder cannot be created whatever rights
    // the test runs with.
    NavMeshCache::SetDirectory((kept / "plain" / "navmesh").string());
    Debug::Clear();
    auto mesh = Mesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(Debug::Texts().size(), 1u);
    EXPECT_NE(Debug::Texts()[0].find("could not keep the built mesh"), std::string::npos);
}

}  // namespace
}  // namespace bb
