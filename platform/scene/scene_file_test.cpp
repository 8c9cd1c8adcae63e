// Scene files as designers write them, and as they get them wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/event.h"
#include "platform/scene/dump.h"
#include "platform/scene/instantiate.h"
#include "tests/testkit.h"

namespace bb {
namespace {

enum class Mode { Easy = 0, Hard = 1 };
BB_ENUM(Mode, "Mode", {{"Easy", 0}, {"Hard", 1}});

struct Record {
    std::string label;
    float seconds = 0;
};
BB_STRUCT(Record, "Record") {
    s.Field("label", &Record::label);
    s.Field("seconds", &Record::seconds);
}

struct Thing : Behaviour {
    int count = 1;
    float speed = 2.5f;
    bool flag = false;
    std::string text = "default";
    Mode mode = Mode::Easy;
    Vector3 offset{0, 0, 0};
    Color tint;
    Ref<GameObject> other;
    Ref<Thing> peer;
    std::vector<Ref<GameObject>> list;
    std::vector<Record> records;
    Template spawn;
    Event onUse;
    int hits = 0;
    std::string said;
    void Hit() { ++hits; }
    void Say(std::string s) { said = s; }
};
BB_REGISTER(Thing, "SceneTestThing") {
    type.Field("count", &Thing::count);
    type.Field("speed", &Thing::speed);
    type.Field("flag", &Thing::flag);
    type.Field("text", &Thing::text);
    type.Field("mode", &Thing::mode);
    type.Field("offset", &Thing::offset);
    type.Field("tint", &Thing::tint);
    type.Field("other", &Thing::other);
    type.Field("peer", &Thing::peer);
    type.Field("list", &Thing::list);
    type.Field("records", &Thing::records);
    type.Field("spawn", &Thing::spawn);
    type.Field("onUse", &Thing::onUse);
    type.State("hits", &Thing::hits);
    type.Op("Hit", &Thing::Hit);
    type.Op("Say", &Thing::Say);
}

// Writes down what it can see of the scene in its Awake.
struct Lookout : Behaviour {
    Ref<GameObject> other;
    Ref<Thing> peer;
    std::string lookFor;
    bool otherActive = false;
    bool peerSet = false;
    std::string found;  // path of the object tagged `lookFor`
    Vector3 at;
    void Awake() override {
        otherActive = other && other->activeInHierarchy();
        peerSet = static_cast<bool>(peer);
        if (auto g = GameObject::FindWithTag(lookFor)) found = g->path();
        at = transform().position();
    }
};
BB_REGISTER(Lookout, "SceneTestLookout") {
    type.Field("other", &Lookout::other);
    type.Field("peer", &Lookout::peer);
    type.Field("lookFor", &Lookout::lookFor);
}

using SceneFileTest = test::EngineTest;
using test::FixtureDir;

std::string OneThing(const std::string& fields, const std::string& extra = "") {
    return R"({ "scene": "T", "objects": [ { "id": "a", "name": "A", "components": [
        { "type": "SceneTestThing", "fields": )" +
           fields + R"( } ] }, { "id": "b", "name": "B",
        "components": [ { "type": "SceneTestThing" } ] } )" +
           extra + R"( ] })";
}

TEST_F(SceneFileTest, EveryFieldKindIsRead) {
    Load(OneThing(R"({ "count": 4, "speed": 1, "flag": true, "text": "hi", "mode": "Hard",
        "offset": [1, 2, 3], "tint": [1, 0, 0], "other": { "ref": "b" },
        "peer": { "ref": "b", "component": "SceneTestThing" }, "list": [{ "ref": "a" }, null],
        "records": [{ "label": "x", "seconds": 90 }], "spawn": { "template": "Crate" },
        "onUse": [{ "target": "b", "component": "SceneTestThing", "method": "Say", "argument": "yo" },
                  { "target": "b", "component": "SceneTestThing", "method": "Hit" }] })"));
    auto& t = Get<Thing>("A");
    EXPECT_EQ(t.count, 4);
    EXPECT_FLOAT_EQ(t.speed, 1);
    EXPECT_TRUE(t.flag);
    EXPECT_EQ(t.text, "hi");
    EXPECT_EQ(t.mode, Mode::Hard);
    EXPECT_EQ(t.offset, Vector3(1, 2, 3));
    EXPECT_EQ(t.tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(t.other.get(), &Obj("B"));
    EXPECT_EQ(t.peer.get(), &Get<Thing>("B"));
    ASSERT_EQ(t.list.size(), 2u);
    EXPECT_EQ(t.list[0].get(), &Obj("A"));
    EXPECT_FALSE(t.list[1]);
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_EQ(t.records[0].label, "x");
    EXPECT_TRUE(t.spawn);
    t.onUse.Invoke();
    EXPECT_EQ(Get<Thing>("B").said, "yo");
    EXPECT_EQ(Get<Thing>("B").hits, 1);
    // Enum by number too; fields left out keep the class defaults.
    Load(OneThing(R"({ "mode": 1 })"));
    EXPECT_EQ(Get<Thing>("A").mode, Mode::Hard);
    EXPECT_FLOAT_EQ(Get<Thing>("A").speed, 2.5f);
}

TEST_F(SceneFileTest, FaultsGiveOneErrorNamingFileAndPath) {
    struct Case {
        std::string json;
        std::string error;
    };
    const std::string c0 = "test.json: objects[0].components[0]";
    const Case cases[] = {
        {R"({ "scene": "T", "objects": [ { "components": [ { "type": "Nope" } ] } ] })",
         c0 + ".type: error: unknown component type \"Nope\""},
        {OneThing(R"({ "cuont": 1 })"),
         c0 + ".fields.cuont: error: unknown field \"cuont\" of SceneTestThing (expected one of: "
              "enabled, count, speed, flag, text, mode, offset, tint, other, peer, list, records, "
              "spawn, onUse, hits)"},
        {OneThing(R"({ "count": "three" })"),
         c0 + ".fields.count: error: expected an integer, found the text \"three\""},
        {OneThing(R"({ "count": 1.5 })"),
         c0 + ".fields.count: error: expected a whole number, found the number 1.5"},
        {OneThing(R"({ "speed": [1] })"),
         c0 + ".fields.speed: error: expected a number, found a list"},
        {OneThing(R"({ "offset": [1, 2] })"),
         c0 + ".fields.offset: error: expected a vector of 3 numbers, found a list of 2"},
        {OneThing(R"({ "mode": "Medium" })"), c0 + ".fields.mode: error: unknown value \"Medium\" "
                                                   "for Mode (expected one of: Easy, Hard)"},
        {OneThing(R"({ "other": { "ref": "ghost" } })"),
         c0 + ".fields.other: error: no object has the id \"ghost\""},
        {OneThing(R"({ "other": "b" })"), c0 + ".fields.other: error: expected object reference as "
                                               "{ \"ref\": ID }, found the text \"b\""},
        {OneThing(R"({ "spawn": { "template": "Nowhere" } })"),
         FixtureDir() + "/templates/Nowhere.json: error: there is no template \"Nowhere\""},
        {OneThing(
             R"({ "onUse": [{ "target": "b", "component": "SceneTestThing", "method": "Jump" }] })"),
         c0 + ".fields.onUse[0].target: error: unknown operation \"Jump\" of SceneTestThing (it "
              "has: Hit, Say, SetEnabled)"},
        {OneThing(
             R"({ "onUse": [{ "target": "b", "component": "SceneTestThing", "method": "Say" }] })"),
         c0 + ".fields.onUse[0].target: error: Say needs a text argument"},
        {OneThing("{}", R"(, { "id": "a" })"),
         "test.json: objects[2].id: error: the id \"a\" is used twice in this file"},
        {R"({ "scene": "T", "objects": [ { "actve": false } ] })",
         "test.json: objects[0].actve: error: unexpected key of an object (expected id, name, tag, "
         "active, transform, components, children, template)"},
    };
    for (auto& c : cases) {
        std::string got = LoadErrors(c.json);
        // One error per fault (a missing template also names the scene's field).
        EXPECT_EQ(got.substr(0, got.find('\n')), c.error) << got;
    }
}

// A template takes the ids it lists under "outside" from the file that places it, wherever they
// sit in that file; the file reaches an object inside the instance as "INSTANCE/ID".
TEST_F(SceneFileTest, ATemplateAndTheFileThatPlacesItReachEachOther) {
    // The first instance is the tree the template's check built, the second one built anew.
    Load(R"({ "scene": "T", "objects": [
      { "id": "room", "template": "parts/Room" },
      { "id": "room2", "template": "parts/Room", "name": "Room2" },
      { "id": "holder", "name": "Holder", "components": [ { "type": "SceneTestThing", "fields": {
          "other": { "ref": "room2/lamp" }, "spawn": { "template": "parts/Room" } } } ] },
      { "id": "door", "name": "Door", "components": [ { "type": "SceneTestThing" } ] } ] })");
    GameObject* door = &Obj("Door");
    for (const std::string name : {"Room", "Room2"}) {
        SCOPED_TRACE(name);
        auto& room = Get<Thing>(name);
        EXPECT_EQ(room.other.get(), door);
        EXPECT_EQ(room.peer.get(), &Get<Thing>(name + "/Lamp"));
        ASSERT_EQ(room.list.size(), 2u);
        EXPECT_EQ(room.list[0].get(), door);
        EXPECT_EQ(room.list[1].get(), &Obj(name + "/Lamp"));
        EXPECT_EQ(Get<Thing>(name + "/Lamp").other.get(), door);
        room.onUse.Invoke();
    }
    EXPECT_EQ(Get<Thing>("Door").hits, 2);
    EXPECT_EQ(Get<Thing>("Holder").other.get(), &Obj("Room2/Lamp"));

    // Made at run time nothing places it, so what it takes from outside stays empty.
    auto made = Instantiate(Get<Thing>("Holder").spawn);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->GetComponent<Thing>()->other);
    EXPECT_EQ(made->GetComponent<Thing>()->peer->gameObject().transform().parent(),
              &made->transform());
}

TEST_F(SceneFileTest, IdsBetweenATemplateAndItsPlacerThatDoNotMeet) {
    const std::string room = FixtureDir() + "/templates/parts/Room.json";
    const std::string stray = FixtureDir() + "/templates/parts/Stray.json";
    struct Case {
        std::string objects;
        std::string error;
    };
    const Case cases[] = {
        {R"({ "id": "room", "template": "parts/Room" })",
         room + ": object.components[0].fields.other: error: no object has the id \"door\" in "
                "test.json, which places this template and gives it that id"},
        {R"({ "name": "A", "components": [ { "type": "SceneTestThing", "fields": {
             "other": { "ref": "room/ghost" } } } ] }, { "id": "room", "template": "parts/Room" },
           { "id": "door" })",
         "test.json: objects[0].components[0].fields.other: error: no object has the id "
         "\"room/ghost\""},
        {R"({ "template": "parts/Stray" }, { "id": "door" })",
         stray + ": object.components[0].fields.other: error: no object has the id \"door\""},
    };
    for (auto& c : cases) {
        std::string got = LoadErrors(R"({ "scene": "T", "objects": [ )" + c.objects + " ] }");
        EXPECT_EQ(got.substr(0, got.find('\n')), c.error) << got;
    }
}

TEST_F(SceneFileTest, AwakeSeesTheWholeTreeWithItsReferencesSet) {
    const std::string lookout =
        R"({ "id": "w", "name": "W", "components": [ { "type": "SceneTestLookout", "fields": {
            "other": { "ref": "b" }, "peer": { "ref": "b", "component": "SceneTestThing" },
            "lookFor": "target" } } ] })";
    struct Case {
        const char* what;
        std::string objects;
        const char* activate;  // switched on after the load, when set
        const char* path;
        const char* found;
    };
    const Case cases[] = {
        {"an object later in the file", lookout + R"(, { "id": "b", "name": "B", "tag": "target",
            "components": [ { "type": "SceneTestThing" } ] })",
         nullptr, "W", "B"},
        {"a template instance later in the file",
         lookout + R"(, { "id": "b", "template": "Crate", "name": "Box", "tag": "target" })",
         nullptr, "W", "Box"},
        {"the lookout inside a template instance",
         R"({ "id": "t", "template": "Lookout", "name": "Tower" }, { "name": "After" })", nullptr,
         "Tower", "Tower/Post"},
        {"a subtree switched on later",
         R"({ "name": "Off", "active": false, "children": [ )" + lookout +
             R"(, { "id": "b", "name": "B", "tag": "target",
            "components": [ { "type": "SceneTestThing" } ] } ] })",
         "Off", "Off/W", "Off/B"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(R"({ "scene": "T", "objects": [ )" + c.objects + " ] }");
        if (c.activate) engine->FindByPath(c.activate, true)->SetActive(true);
        auto& l = Get<Lookout>(c.path);
        EXPECT_TRUE(l.otherActive);
        EXPECT_TRUE(l.peerSet);
        EXPECT_EQ(l.found, c.found);
    }

    // A copy made at run time is placed and whole before it wakes.
    Load(OneThing(R"({ "spawn": { "template": "Lookout" } })"));
    auto made = Instantiate(Get<Thing>("A").spawn, Vector3(0, 0, 9), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(made);
    auto& l = *made->GetComponent<Lookout>();
    EXPECT_TRUE(l.otherActive);
    EXPECT_EQ(l.found, "Lookout/Post");
    EXPECT_EQ(l.at, Vector3(0, 0, 9));
}

TEST_F(SceneFileTest, BrokenJsonAndDeepNestingAreCaughtBeforeBuilding) {
    Json j;
    LoadIssue issue;
    EXPECT_FALSE(ReadJsonFile(FixtureDir() + "/broken/Broken.json", FileLimits{}, j, issue));
    EXPECT_EQ(issue.Format(), FixtureDir() +
                                  "/broken/Broken.json: error: broken JSON: parse error at "
                                  "line 1, column 61: syntax error while parsing object key - "
                                  "unexpected '}'; expected string literal");

    std::string deep = R"({ "scene": "T", "objects": [ )";
    for (int i = 0; i < 100; ++i) deep += R"({ "children": [ )";
    for (int i = 0; i < 100; ++i) deep += "] }";
    deep += "] }";
    std::string got = LoadErrors(deep);
    EXPECT_NE(got.find("error: objects are nested more than 64 levels deep"), std::string::npos)
        << got;
}

TEST_F(SceneFileTest, ValidatorListsErrorsAndEmptyReferences) {
    std::ostringstream out;
    int errors = ValidateScenes(FixtureDir() + "/broken", FixtureDir(), out);
    EXPECT_EQ(errors, 1) << out.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("Broken.json: error: broken JSON"), std::string::npos) << text;
    EXPECT_NE(
        text.find("Warned.json: objects[0].components[0].fields.other: warning: empty reference "
                  "(SceneTestThing on 'A')"),
        std::string::npos)
        << text;
    // Inside a placed template, under the template's own file.
    EXPECT_NE(text.find(FixtureDir() +
                        "/templates/parts/Room.json: object.children[0].components[0].fields.peer: "
                        "warning: empty reference (SceneTestThing on 'Room/Lamp')"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("2 scene files, 1 errors, "), std::string::npos) << text;
}

TEST_F(SceneFileTest, LoadSceneTakesEffectNextFrameAndAFailedLoadKeepsTheScene) {
    ASSERT_TRUE(scenes->LoadNow("Small"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Small");
    EXPECT_EQ(Obj("Root/Kid").transform().position(), Vector3(1, 2, 3));
    // A template instance inside the scene, placed and renamed by the scene.
    EXPECT_EQ(Obj("Root/PlacedCrate").GetComponent<Thing>()->count, 7);
    EXPECT_EQ(Obj("Root/PlacedCrate").GetComponent<Thing>()->other.get(),
              &Obj("Root/PlacedCrate/Lid"));
    Ref<GameObject> kid(&Obj("Root/Kid"));

    SceneManager::LoadScene("Broken");
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Small");
    EXPECT_TRUE(kid);
    EXPECT_TRUE(Debug::Contains("Scene 'Broken' couldn't be loaded; the current scene stays"));

    SceneManager::LoadScene("../Small");
    EXPECT_TRUE(Debug::Contains("Scene '../Small' couldn't be loaded: not a valid scene name"));

    SceneManager::LoadScene("Other");
    EXPECT_EQ(SceneManager::activeSceneName(), "Small");
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Other");
    EXPECT_FALSE(kid);
    EXPECT_FALSE(GameObject::FindWithTag("LevelManager"));
}

TEST_F(SceneFileTest, BackgroundLoadMovesOneStageAFrame) {
    ASSERT_TRUE(scenes->LoadNow("Other"));
    auto op = SceneManager::LoadSceneAsync("Small");
    std::vector<float> seen;
    for (int i = 0; i < 10 && !op->isDone(); ++i) {
        Frames(1);
        seen.push_back(op->progress());
    }
    EXPECT_THAT(seen,
                ::testing::Pointwise(::testing::FloatNear(1e-6f), {0.1f, 0.3f, 0.5f, 0.7f, 1.0f}));
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Small");

    auto held = SceneManager::LoadSceneAsync("Other");
    held->allowSceneActivation = false;
    Frames(10);
    EXPECT_FLOAT_EQ(held->progress(), 0.9f);
    EXPECT_FALSE(held->isDone());
    held->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(held->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Other");
}

TEST_F(SceneFileTest, InstantiateTemplateAndCopyOfAnObject) {
    ASSERT_TRUE(scenes->LoadNow("Small"));
    Template crate = Get<Thing>("Root/PlacedCrate").spawn;  // not set in the file
    EXPECT_FALSE(crate);
    Load(OneThing(R"({ "spawn": { "template": "Crate" }, "other": { "ref": "b" } })"));
    auto& t = Get<Thing>("A");
    auto made = Instantiate(t.spawn, Vector3(0, 0, 9), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->transform().position(), Vector3(0, 0, 9));
    EXPECT_EQ(made->GetComponent<Thing>()->other.get(),
              &made->transform().GetChild(0).gameObject());
    EXPECT_EQ(GameObject::FindWithTag("crate"), made);

    t.count = 42;  // copies take the current values of registered fields
    auto copy = Instantiate(Obj("A"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "A(Clone)");
    EXPECT_EQ(copy->GetComponent<Thing>()->count, 42);
    EXPECT_EQ(copy->GetComponent<Thing>()->other.get(), &Obj("B"));  // outside the copy: kept
}

TEST_F(SceneFileTest, DumpShowsObjectsComponentsAndReferencesByPath) {
    ASSERT_TRUE(scenes->LoadNow("Small"));
    Obj("Root/Kid").SetActive(false);
    Json d = DumpScene(engine->scene());
    EXPECT_EQ(d["scene"], "Small");
    ASSERT_EQ(d["objects"].size(), 4u);
    const Json& root = d["objects"][0];
    EXPECT_EQ(root["path"], "Root");
    EXPECT_EQ(root["tag"], "LevelManager");
    EXPECT_EQ(root["components"][0]["type"], "SceneTestThing");
    EXPECT_EQ(root["components"][0]["enabled"], true);
    EXPECT_EQ(root["components"][0]["fields"]["other"], (Json{{"ref", "Root/Kid"}}));
    EXPECT_EQ(root["components"][0]["fields"]["mode"], "Easy");
    const Json& kid = d["objects"][1];
    EXPECT_EQ(kid["activeSelf"], false);
    EXPECT_EQ(kid["position"], Json::array({1, 2, 3}));
}

}  // namespace
}  // namespace bb
