// Scene files as designers write them, and as they get them wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/event.h"
#include "platform/scene/dump.h"
#include "platform/scene/instantiate.h"
#include "tests/testkit.h"

namespace bb {
namespace {

// These tests load small JSON scenes and check both the objects that come out and the exact error
// text when a scene is wrong. Two registered behaviours act as probes: Thing has a field for each
// kind of value under test plus operations for events to call, and Lookout records what its Awake
// could see. Most tests splice a fragment into a scene text, load it through the fixture, then
// look objects up again by path. Later tests run templates through TemplateCache and SceneBuilder
// with tight limits, and drive SceneManager frame by frame, since a requested scene takes effect
// only in a later frame. Error texts are compared literally, so paths, wording and registration
// order all matter.
enum class Mode { Easy = 0, Hard = 1 };
// The name and number pairs are written by hand and have to agree with the enumerators. A file may
// use either form: "Hard" and 1 both give Mode::Hard.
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
    // The defaults here are part of the tests: a scene that leaves out speed must still end up
    // with 2.5, so changing a default can break an expectation far below.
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
    void Add(int n) { hits += n; }
    void Scale(float f) { speed *= f; }
};
// The order of these registrations shows in the error texts. The unknown field message lists the
// names in this order after "enabled", and the unknown operation message lists Hit, Say, Add,
// Scale before "SetEnabled". Adding or moving an entry means updating those expected strings.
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
    // Registered as state and not as a field, yet the name still appears in the list of expected
    // names when a file has an unknown field, after onUse.
    type.State("hits", &Thing::hits);
    type.Op("Hit", &Thing::Hit);
    type.Op("Say", &Thing::Say);
    type.Op("Add", &Thing::Add);
    type.Op("Scale", &Thing::Scale);
}

// Writes down what it can see of the scene in its Awake.
struct Lookout : Behaviour {
    Ref<GameObject> other;
    Ref<Thing> peer;
    std::string lookFor;
    // This and the other results below are not registered, so no scene file can set them; a true
    // value can only come from Awake.
    bool otherActive = false;
    bool peerSet = false;
    std::string found;  // path of the object tagged `lookFor`
    Vector3 at;
    // Takes a snapshot at wake time, because the tests look only after the load, when the
    // references and the tree would be complete in any case. Copying the answers into plain
    // members keeps what was true at that moment.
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

// Builds a scene of two objects: A with the given fields at objects[0], and B with a default Thing
// at objects[1]. The fields argument has to be a whole JSON object. The extra text goes straight
// after B inside the list, so it must start with a comma, and its first object becomes objects[2].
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
    // Three numbers are enough for a colour; the fourth component then comes out as 1. The inner
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(t.tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(t.other.get(), &Obj("B"));
    EXPECT_EQ(t.peer.get(), &Get<Thing>("B"));
    // The null entry in the file keeps its place as an empty reference and is not dropped, hence
    // two entries for one real object.
    ASSERT_EQ(t.list.size(), 2u);
    EXPECT_EQ(t.list[0].get(), &Obj("A"));
    EXPECT_FALSE(t.list[1]);
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_EQ(t.records[0].label, "x");
    EXPECT_TRUE(t.spawn);
    // Both entries target B, so one Invoke leaves "yo" in its said and raises its hits from 0 to
    // 1. A itself is not touched.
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
    // Each message starts with the file name and the path down to the offending value, so the
    // cases on A's component share this prefix and add only the tail.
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
              "has: Hit, Say, Add, Scale, SetEnabled)"},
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
    // Both instances have to pass the same checks, so that reusing the checked tree and building a
    // fresh one cannot differ. The lamp is looked up under each instance's own name, which shows
    // that inner references stay within their instance.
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
    // The door is shared by both rooms and each room's event was invoked once, so the two calls
    // add up here: 1 + 1 = 2.
    EXPECT_EQ(Get<Thing>("Door").hits, 2);
    EXPECT_EQ(Get<Thing>("Holder").other.get(), &Obj("Room2/Lamp"));

    // Made at run time nothing places it, so what it takes from outside stays empty.
    auto made = Instantiate(Get<Thing>("Holder").spawn);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->GetComponent<Thing>()->other);
    // The peer's parent is the new object itself, so the inner reference was tied to this copy's
    // own lamp and not to the one in Room or Room2.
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
    // The cases differ in which file gets the blame. A missing door is reported in the template's
    // file but names test.json as the placer; an unknown id behind "room/" is reported in the
    // placing file. In the last case the scene does have a door, and the template's reference is
    // still refused.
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
    // This fragment refers to id "b" and tag "target" without defining them. Each case that uses
    // it must add an object with both, carrying a Thing, or the peer reference has nothing to
    // resolve to. Placing that object after the lookout is the point: the reference leads forward
    // in the file.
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
        // The object is still inactive here, so the lookup has to be able to find inactive ones.
        // If the lookout had already woken during the load, otherActive would have been recorded
        // as false, since B sits under a parent that is switched off.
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
    // The position was recorded inside Awake, so (0, 0, 9) shows that the copy was moved before it
    // woke and not after.
    EXPECT_EQ(l.at, Vector3(0, 0, 9));
}

TEST_F(SceneFileTest, BrokenJsonAndDeepNestingAreCaughtBeforeBuilding) {
    Json j;
    LoadIssue issue;
    EXPECT_FALSE(ReadJsonFile(FixtureDir() + "/broken/Broken.json", FileLimits{}, j, issue));
    // The part after "broken JSON:" is the JSON library's own wording, so a change of library
    // version can alter this text without any change in the reader.
    EXPECT_EQ(issue.Format(), FixtureDir() +
                                  "/broken/Broken.json: error: broken JSON: parse error at "
                                  "line 1, column 61: syntax error while parsing object key - "
                                  "unexpected '}'; expected string literal");

    std::string deep = R"({ "scene": "T", "objects": [ )";
    // Opens 100 objects, each inside the children of the one before, well past the limit of 64;
    // the next loop closes them in matching order. In JSON terms that is about 200 levels, two for
    // each object, but the message looked for is the one about objects.
    for (int i = 0; i < 100; ++i) deep += R"({ "children": [ )";
    for (int i = 0; i < 100; ++i) deep += "] }";
    deep += "] }";
    std::string got = LoadErrors(deep);
    EXPECT_NE(got.find("error: objects are nested more than 64 levels deep"), std::string::npos)
        << got;
}

TEST_F(SceneFileTest, NumbersBeyondTheirTypeAreErrorsAtTheirPath) {
    struct Case {
        std::string json;
        std::string error;
    };
    const std::string c0 = "test.json: objects[0].components[0].fields";
    // An unfinished fragment: the list and its first object are left open. Each case that uses it
    // adds the method and argument and then closes object, list and fields with "}] })".
    const std::string onUse = R"({ "onUse": [{ "target": "b", "component": "SceneTestThing", )";
    // Beyond a double: refused while reading, so the path comes from the reader.
    const Case unreadable[] = {
        {OneThing(R"({ "speed": 1e309 })"), c0 + ".speed: error: the number 1e309 is too large"},
        {OneThing(R"({ "offset": [0, -1e309, 0] })"),
         c0 + ".offset[1]: error: the number -1e309 is too large"},
        {R"({ "scene": "T", "objects": [], "x": [[{}, 1)" + std::string(400, '9') + "]] }",
         "test.json: x[0][1]: error: the number 1" + std::string(400, '9') + " is too large"},
    };
    for (auto& c : unreadable) {
        Json j;
        LoadIssue issue;
        // Calls the reader directly, with no scene being built, so the issue can only come from
        // reading. Here the whole message is compared and not just its first line.
        EXPECT_FALSE(ReadJsonText("test.json", c.json, FileLimits{}, j, issue));
        EXPECT_EQ(issue.Format(), c.error);
    }
    // Beyond the field's own type: read, then refused by the field.
    const Case unfitting[] = {
        {OneThing(R"({ "speed": 1e300 })"),
         c0 + ".speed: error: the number 1e+300 is too large for this field"},
        {OneThing(R"({ "offset": [0, 0, 3.5e38] })"),
         c0 + ".offset[2]: error: the number 3.5e+38 is too large for this field"},
        {OneThing(R"({ "tint": [1e39, 0, 0] })"),
         c0 + ".tint[0]: error: the number 1e+39 is too large for this field"},
        {OneThing(R"({ "count": 2147483648 })"),
         c0 + ".count: error: the number 2147483648 is out of range for an integer field"},
        {OneThing(onUse + R"("method": "Add", "argument": 2147483648 }] })"),
         c0 + ".onUse[0].target: error: Add needs an integer argument, found 2147483648, out of "
              "range for an integer"},
        {OneThing(onUse + R"("method": "Add", "argument": -2147483649 }] })"),
         c0 + ".onUse[0].target: error: Add needs an integer argument, found -2147483649, out "
              "of range for an integer"},
        {OneThing(onUse + R"("method": "Scale", "argument": 1e300 }] })"),
         c0 + ".onUse[0].target: error: Scale needs a number argument, found 1e+300, too large "
              "for a number"},
    };
    for (auto& c : unfitting) {
        std::string got = LoadErrors(c.json);
        EXPECT_EQ(got.substr(0, got.find('\n')), c.error) << got;
    }
    // The largest values that fit still load.
    Load(OneThing(R"({ "speed": 3.4e38, "count": 2147483647 })"));
    EXPECT_EQ(Get<Thing>("A").count, 2147483647);
}

TEST_F(SceneFileTest, ManyObjectsAndKeysAreReadWhole) {
    // Past the point where an object's keys get an index: every key kept once, in file order,
    // and a repeated key keeps its place with the last value.
    std::string text = R"({ "scene": "T", "objects": [], "k": {)";
    // Writes k0 to k199, each with a comma after it, so the text stays valid only because more
    // keys follow.
    for (int i = 0; i < 200; ++i)
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    text += R"("k150": -1, "k3": -3, "last": true } })";
    Json j;
    LoadIssue issue;
    ASSERT_TRUE(ReadJsonText("test.json", text, FileLimits{}, j, issue)) << issue.Format();
    const Json& k = j["k"];
    // 200 numbered keys plus "last" make 201. The second k150 and k3 replace values and add no
    // entries.
    EXPECT_EQ(k.size(), 201u);
    EXPECT_EQ(k["k150"], -1);
    EXPECT_EQ(k["k3"], -3);
    EXPECT_EQ(k["k199"], 199);
    EXPECT_EQ(k.items().begin().key(), "k0");
    EXPECT_EQ(std::prev(k.end()).key(), "last");
    EXPECT_EQ(j, Json::parse(text));  // the same document the library's own reader makes

    // Nesting is bounded where it happens, named by its path.
    std::string deep =
        R"({ "scene": "T", "objects": [)" + std::string(200, '[') + std::string(200, ']') + "] }";
    // The two outer levels plus 200 nested lists go well past the limit of 128. Start and end of
    // the message are checked separately because the path between them is a long run of "[0]".
    EXPECT_FALSE(ReadJsonText("test.json", deep, FileLimits{}, j, issue));
    EXPECT_THAT(issue.Format(), ::testing::StartsWith("test.json: objects[0][0][0]"));
    EXPECT_THAT(issue.Format(),
                ::testing::EndsWith("error: the JSON is nested more than 128 levels deep"));
}

// A folder of files made for one test, removed after it.
struct TempDir {
    // mkdtemp needs the six X characters at the end and overwrites them in place, so after
    // construction this string is the real folder name.
    std::string path = "/tmp/bb_scene_test_XXXXXX";
    TempDir() {
        // Throwing from the constructor means the destructor doesn't run, so no removal is tried
        // on a folder that was never made.
        if (!mkdtemp(path.data())) throw std::runtime_error("cannot make a temp folder");
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code is used so that a failed removal doesn't throw out of a
        // destructor; the result is ignored.
        std::filesystem::remove_all(path, ec);
    }
    // The name may contain folders, such as "templates/T0.json"; missing ones are created first.
    // The stream is a temporary, so it is closed by the end of its statement and the text can be
    // read back once Write returns.
    void Write(const std::string& name, const std::string& text) const {
        const auto file = std::filesystem::path(path) / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

// Templates that hold instances of templates, as written by mistake or on purpose.
class TemplateLimitsTest : public SceneFileTest {
  protected:
    // Builds the scene with a new template cache on every call, so no call sees templates cached
    // by another. Returns "built" only for a result without errors, the error lines if there are
    // any, and a fixed text when the build failed without saying why, so a silent failure can't
    // pass for success. Warnings are left out.
    std::string Errors(const std::string& scene, const std::string& dir) {
        TemplateCache templates(dir);
        SceneBuilder b("test.json", templates);
        auto built = b.BuildScene(Json::parse(scene));
        std::string out;
        for (auto& i : b.issues())
            if (!i.warning) out += i.Format() + "\n";
        if (built && out.empty()) return "built";
        return out.empty() ? "failed without an error" : out;
    }
    static std::string Instance(const std::string& name) {
        return R"({ "scene": "T", "objects": [ { "template": ")" + name + R"(" } ] })";
    }
};

TEST_F(TemplateLimitsTest, InstancesOfThemselvesAndEndlessChainsAreRefused) {
    const std::string dir = FixtureDir() + "/hostile";
    const std::string t = dir + "/templates/";
    struct Case {
        std::string name;
        std::string error;
    };
    // Quad01 shows how the count works. A file of four instances over ten levels gives 1 + 4 + 16
    // + ... + 4^9 = 349525 objects, and Quad02 alone has 87381. Two of them make 174762, still
    // under 200000, but the third would bring 262143, so the error falls on children[2].
    const Case cases[] = {
        {"Self", t + "Self.json: object.children[0].template: error: the template \"Self\" holds "
                     "an instance of itself: Self -> Self"},
        {"RootSelf", t + "RootSelf.json: object.template: error: the template \"RootSelf\" holds "
                         "an instance of itself: RootSelf -> RootSelf"},
        {"CycleA", t + "CycleA.json: object.children[0].template: error: the template \"CycleB\" "
                       "holds an instance of itself: CycleB -> CycleA -> CycleB"},
        // Twenty files of two instances of the next: too deep before they are too many.
        {"Double01", "error: templates are nested more than 16 deep: Double01 -> Double02 -> "},
        // Ten files of four: 349,525 objects.
        {"Quad01", t + "Quad01.json: object.children[2].template: error: the scene has more "
                       "than 200000 objects, counting those its templates add (the template "
                       "\"Quad02\" has 87381)"},
        {"Overflow", t + "Overflow.json: object.transform.position[1]: error: the number 1e309 is "
                         "too large"},
    };
    for (auto& c : cases) {
        std::string got = Errors(Instance(c.name), dir);
        // A broken template gives two messages, and both are wanted: the cause at its place in the
        // template's file, and a second one in the scene at the object that asked for the
        // template.
        EXPECT_THAT(got, ::testing::HasSubstr(c.error)) << c.name;
        EXPECT_THAT(got,
                    ::testing::HasSubstr("test.json: objects[0].template: error: the template \"" +
                                         c.name + "\" is broken"))
            << c.name;
    }
}

TEST_F(TemplateLimitsTest, LimitsHoldForTheWholeScene) {
    // Five templates of ten objects each, chained (50 objects): fine, but not under a limit of 45.
    TempDir tmp;
    const std::string dir = tmp.path;
    // Each file is a root with nine empty children, and T0 to T3 also hold an instance of the next
    // file. That makes 5 x 10 = 50 objects. The roots sit on levels 1 to 5 and T4's children on
    // level 6, which the depth check below relies on.
    for (int i = 0; i < 5; ++i) {
        std::string kids;
        for (int k = 0; k < 9; ++k) kids += std::string(k ? "," : "") + "{}";
        if (i < 4) kids += R"(, { "template": "T)" + std::to_string(i + 1) + R"(" })";
        tmp.Write("templates/T" + std::to_string(i) + ".json",
                  R"({ "object": { "children": [)" + kids + "] } }");
    }
    EXPECT_EQ(Errors(Instance("T0"), dir), "built");
    {
        TemplateCache templates(dir);
        FileLimits small;
        small.maxObjects = 45;
        SceneBuilder b("test.json", templates, small);
        EXPECT_FALSE(b.BuildScene(Json::parse(Instance("T0"))));
        ASSERT_FALSE(b.issues().empty());
        EXPECT_EQ(b.issues().back().Format(),
                  "test.json: objects[0].template: error: the scene has more than 45 objects, "
                  "counting those its templates add (the template \"T0\" has 50)");
        // Back to the default limits first, so the count of 50 passes again and only the depth can
        // be the reason for refusal.
        small = FileLimits{};
        small.maxObjectDepth = 5;  // T0 alone is six levels deep
        SceneBuilder deep("test.json", templates, small);
        EXPECT_FALSE(deep.BuildScene(Json::parse(Instance("T0"))));
        EXPECT_THAT(deep.issues().back().Format(),
                    ::testing::HasSubstr("objects are nested more than 5 levels deep"));
    }

    // A chain of 5,000 templates, each the root of the one before; and one of children.
    TempDir chain;
    // The root of each template is itself an instance of the next, up to C4999, which is a plain
    // object. The depth limit has to stop this after a few files, long before 5000.
    for (int i = 0; i < 5000; ++i) {
        const std::string next = "{ \"template\": \"C" + std::to_string(i + 1) + "\" }";
        chain.Write("templates/C" + std::to_string(i) + ".json",
                    "{ \"object\": " + (i + 1 < 5000 ? next : "{}") + " }");
    }
    // The same kind of chain, but linked through children instead of roots, so that both ways of
    // nesting templates are held to the limit. K99 ends it with an empty list.
    for (int i = 0; i < 100; ++i) {
        const std::string next = "{ \"template\": \"K" + std::to_string(i + 1) + "\" }";
        chain.Write("templates/K" + std::to_string(i) + ".json",
                    "{ \"object\": { \"children\": [ " + (i + 1 < 100 ? next : "") + " ] } }");
    }
    EXPECT_THAT(Errors(Instance("C0"), chain.path),
                ::testing::HasSubstr("templates are nested more than 16 deep: C0 -> C1 -> "));
    EXPECT_THAT(Errors(Instance("K0"), chain.path),
                ::testing::HasSubstr("templates are nested more than 16 deep: K0 -> K1 -> "));
    // The end of the chain is fine on its own, whatever was refused before it.
    TemplateCache templates(chain.path);
    std::vector<LoadIssue> issues;
    EXPECT_FALSE(templates.Get("C0", issues));
    // Drops what C0 reported, so the check for an empty list below speaks only for C4990. From
    // there to C4999 there are ten templates, which is within the limit of 16.
    issues.clear();
    EXPECT_TRUE(templates.Get("C4990", issues));
    EXPECT_TRUE(issues.empty());
}

TEST_F(SceneFileTest, ValidatorListsErrorsAndEmptyReferences) {
    std::ostringstream out;
    // The first folder holds the scenes to check; the second is where their templates are found.
    // The return value counts errors only: the warnings checked below don't raise it above 1.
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
    // The expected text stops before the number of warnings, so fixtures can gain or lose a
    // warning without breaking this line.
    EXPECT_NE(text.find("2 scene files, 1 errors, "), std::string::npos) << text;
}

TEST_F(SceneFileTest, LoadSceneTakesEffectNextFrameAndAFailedLoadKeepsTheScene) {
    // LoadNow reads, builds and swaps the scene before it returns, so no frame is needed before
    // looking at the result.
    ASSERT_TRUE(scenes->LoadNow("Small"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Small");
    EXPECT_EQ(Obj("Root/Kid").transform().position(), Vector3(1, 2, 3));
    // A template instance inside the scene, placed and renamed by the scene.
    EXPECT_EQ(Obj("Root/PlacedCrate").GetComponent<Thing>()->count, 7);
    EXPECT_EQ(Obj("Root/PlacedCrate").GetComponent<Thing>()->other.get(),
              &Obj("Root/PlacedCrate/Lid"));
    // The reference is the witness for the scene's lifetime. It stays set while the object lives
    // and turns empty once the object is destroyed, which tells a kept scene from one that was
    // reloaded under the same name.
    Ref<GameObject> kid(&Obj("Root/Kid"));

    // The file exists, so the request is accepted and queued; its broken content comes to light
    // only when the next frame carries it out. The load fails there and the running scene is not
    // touched.
    SceneManager::LoadScene("Broken");
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Small");
    EXPECT_TRUE(kid);
    EXPECT_TRUE(Debug::Contains("Scene 'Broken' couldn't be loaded; the current scene stays"));

    // An unfit name is refused within the call itself and never queued, so the message is there
    // without running a frame.
    SceneManager::LoadScene("../Small");
    EXPECT_TRUE(Debug::Contains("Scene '../Small' couldn't be loaded: not a valid scene name"));

    SceneManager::LoadScene("Other");
    EXPECT_EQ(SceneManager::activeSceneName(), "Small");
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Other");
    EXPECT_FALSE(kid);
    // Small's Root carries this tag, so finding nothing shows that the old scene's objects are
    // gone from tag lookup as well.
    EXPECT_FALSE(GameObject::FindWithTag("LevelManager"));
}

TEST_F(SceneFileTest, ANumberTooLargeFailsTheLoadOnceAndTheSceneStays) {
    ASSERT_TRUE(scenes->LoadNow("Other"));
    const std::string error = FixtureDir() +
                              "/scenes/TooLarge.json: objects[0].transform.position[1]: error: "
                              "the number 1e309 is too large";
    SceneManager::LoadScene("TooLarge");
    // More frames than the load needs: a failed request is taken off the queue, so the counts must
    // stay at one and not grow with each frame.
    Frames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Other");
    EXPECT_EQ(Debug::Count(error), 1u);
    EXPECT_EQ(Debug::Count("Scene 'TooLarge' couldn't be loaded; the current scene stays"), 1u);

    // Empties the log so that the count for the background load starts again from zero.
    Debug::Clear();
    auto op = SceneManager::LoadSceneAsync("TooLarge");
    Frames(6);
    EXPECT_EQ(SceneManager::activeSceneName(), "Other");
    EXPECT_EQ(Debug::Count(error), 1u);
}

// Asks for a scene as its scene wakes or goes away.
struct Loader : Behaviour {
    std::string onAwake, onDestroy;
    // An empty name means no request. Both fields are registered, so a scene file decides whether
    // the object asks for a load on waking, on being destroyed, or not at all.
    void Awake() override {
        if (!onAwake.empty()) SceneManager::LoadScene(onAwake);
    }
    void OnDestroy() override {
        if (!onDestroy.empty()) SceneManager::LoadScene(onDestroy);
    }
};
BB_REGISTER(Loader, "SceneTestLoader") {
    type.Field("onAwake", &Loader::onAwake);
    type.Field("onDestroy", &Loader::onDestroy);
}

TEST_F(SceneFileTest, ALoadAskedForDuringALoadTakesEffectTheNextFrame) {
    // Qualified on purpose: this is the test kit's folder type, which offers the / operator and
    // str(), and not the TempDir defined above.
    test::TempDir assets;
    std::filesystem::create_directories(assets / "scenes");
    // Each scene it writes holds a single object A with a Loader, so the loop below can look up A
    // whichever scene is running.
    auto write = [&](const std::string& name, const std::string& fields) {
        std::ofstream(assets / "scenes" / (name + ".json"))
            << R"({ "scene": ")" << name << R"(", "objects": [ { "id": "a", "name": "A", )"
            << R"("components": [ { "type": "SceneTestLoader", "fields": )" << fields
            << " } ] } ] }";
    };
    write("Plain", "{}");
    write("End", "{}");
    write("Leaving", R"({ "onDestroy": "End" })");
    write("Arriving", R"({ "onAwake": "End" })");
    write("Self", R"({ "onDestroy": "Self" })");
    // Constructing a manager makes it the current one, so the static LoadScene calls here and in
    // Loader go to its queue. Its destructor restores the previous manager. It is declared after
    // the folder and therefore goes away before the files do.
    SceneManager local(*engine, assets.str());
    struct Case {
        const char* start;
        const char* request;
        std::vector<std::string> seen;  // the running scene after each frame
    };
    // For the first case, frame 1 swaps in Plain; destroying Leaving's A queues End, but the frame
    // stops after one replacement, so End comes in frame 2. In the second case the request comes
    // from the new scene's Awake and waits in the same way.
    const Case cases[] = {
        {"Leaving", "Plain", {"Plain", "End"}},
        {"Plain", "Arriving", {"Arriving", "End"}},
        {"Self", "Self", {"Self", "Self", "Self"}},  // loads itself once a frame, never hangs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        ASSERT_TRUE(local.LoadNow(c.start));
        SceneManager::LoadScene(c.request);
        for (const auto& want : c.seen) {
            // Taken anew each round, because each load brings another A. When Self follows Self
            // the name is the same before and after, and only this reference turning empty proves
            // that a reload took place.
            Ref<GameObject> before(&Obj("A"));
            Frames(1);
            EXPECT_FALSE(before);  // one load carried out this frame, no more
            EXPECT_EQ(SceneManager::activeSceneName(), want);
        }
        Frames(5);  // let anything still asked for settle before the next case
    }
}

TEST_F(SceneFileTest, BackgroundLoadMovesOneStageAFrame) {
    ASSERT_TRUE(scenes->LoadNow("Other"));
    auto op = SceneManager::LoadSceneAsync("Small");
    std::vector<float> seen;
    // The bound of ten frames makes a load that never completes fail the checks below instead of
    // looping for ever.
    for (int i = 0; i < 10 && !op->isDone(); ++i) {
        Frames(1);
        seen.push_back(op->progress());
    }
    // The worker stops once after parsing, at 0.1, and then as it passes each of the first three
    // quarters of the objects: 0.1 + 0.8 x 1/4 = 0.3, then 0.5 and 0.7. In the fifth frame it has
    // finished, and 0.9 is overwritten by 1.0 on activation within that same frame, so 0.9 never
    // shows here.
    EXPECT_THAT(seen,
                ::testing::Pointwise(::testing::FloatNear(1e-6f), {0.1f, 0.3f, 0.5f, 0.7f, 1.0f}));
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Small");

    auto held = SceneManager::LoadSceneAsync("Other");
    // Has to be set before the frame in which the load would finish. The built scene then waits at
    // the head of the queue with progress 0.9, and nothing queued behind it can go ahead until
    // activation is allowed.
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
    // The template's reference to its own child was tied to the child of this new instance.
    EXPECT_EQ(made->GetComponent<Thing>()->other.get(),
              &made->transform().GetChild(0).gameObject());
    EXPECT_EQ(GameObject::FindWithTag("crate"), made);

    t.count = 42;  // copies take the current values of registered fields
    auto copy = Instantiate(Obj("A"));
    ASSERT_TRUE(copy);
    // A copy of a live object gets "(Clone)" added to its name, while an instance of a template
    // keeps the template's own name, as with "Lookout" above.
    EXPECT_EQ(copy->name(), "A(Clone)");
    EXPECT_EQ(copy->GetComponent<Thing>()->count, 42);
    EXPECT_EQ(copy->GetComponent<Thing>()->other.get(), &Obj("B"));  // outside the copy: kept
}

TEST_F(SceneFileTest, DumpShowsObjectsComponentsAndReferencesByPath) {
    ASSERT_TRUE(scenes->LoadNow("Small"));
    Obj("Root/Kid").SetActive(false);
    Json d = DumpScene(engine->scene());
    EXPECT_EQ(d["scene"], "Small");
    // The dump is a flat list in which a parent comes before its children: Root, its Kid,
    // PlacedCrate and the Lid inside it. The hierarchy shows only in each entry's path.
    ASSERT_EQ(d["objects"].size(), 4u);
    const Json& root = d["objects"][0];
    EXPECT_EQ(root["path"], "Root");
    EXPECT_EQ(root["tag"], "LevelManager");
    EXPECT_EQ(root["components"][0]["type"], "SceneTestThing");
    EXPECT_EQ(root["components"][0]["enabled"], true);
    // References are written as scene paths, not as the ids used in scene files. The doubled
    // braces make a JSON object with one key, and the parentheses keep the comma from splitting
    // the macro's arguments.
    EXPECT_EQ(root["components"][0]["fields"]["other"], (Json{{"ref", "Root/Kid"}}));
    EXPECT_EQ(root["components"][0]["fields"]["mode"], "Easy");
    const Json& kid = d["objects"][1];
    EXPECT_EQ(kid["activeSelf"], false);
    EXPECT_EQ(kid["position"], Json::array({1, 2, 3}));
}

}  // namespace
}  // namespace bb
