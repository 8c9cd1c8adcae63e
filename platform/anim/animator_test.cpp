// Animation controllers as the game drives them: triggers fired by catches and pushes, bools
// held while pushing, cross-fades into action states on a layer of their own.
#include "platform/anim/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/scene/instantiate.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using ::testing::ElementsAre;

// Idle loops; "talk" from anywhere plays Talk (1.5 s), which falls back to Idle at its end;
// "push" holds Push while true; "x" above 0.1 walks. A second layer carries the dance.
const char* kController = R"({
    "parameters": [ { "name": "talk", "type": "trigger" }, { "name": "push", "type": "bool" },
                    { "name": "door", "type": "int" }, { "name": "x", "type": "float" } ],
    "layers": [
      { "defaultState": "Idle",
        "states": [ { "name": "Idle", "length": 2, "loop": true }, { "name": "Talk", "length": 1.5 },
                    { "name": "Push", "length": 0.8, "loop": true }, { "name": "Walk", "length": 1, "loop": true },
                    { "name": "Open" } ],
        "transitions": [
          { "from": "Any State", "to": "Talk", "conditions": [ { "parameter": "talk" } ], "duration": 0.25 },
          { "from": "Talk", "to": "Idle", "exitTime": 1 },
          { "from": "Idle", "to": "Push", "conditions": [ { "parameter": "push", "value": true } ] },
          { "from": "Push", "to": "Idle", "conditions": [ { "parameter": "push", "value": false } ] },
          { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "x", "mode": "Greater", "value": 0.1 } ] },
          { "from": "Idle", "to": "Open", "conditions": [ { "parameter": "door", "mode": "Equals", "value": 1 } ] } ] },
      { "name": "Upper Body", "states": [ { "name": "Empty" }, { "name": "dan", "length": 4, "loop": true } ] } ] })";

// The tests share nothing but the loaded scene. Each Player() or Load() call brings in a new one,
// so a test fetches its Animator again after loading instead of keeping an earlier reference.
class AnimatorTest : public test::EngineTest {
  protected:
    // `fields` is spliced into the JSON behind the controller, so it is written as bare members
    // without a leading comma: `"speed": 2` becomes `, "speed": 2`. When it is empty the comma is
    // left out too, since a trailing one would not be valid JSON.
    Animator& Player(const std::string& fields = "") {
        Load(R"({ "scene": "T", "objects": [ { "id": "p", "name": "Player", "components": [
            { "type": "Animator", "fields": { "controller": )" +
             std::string(kController) + (fields.empty() ? "" : ", " + fields) + R"( } } ] } ] })");
        return Get<Animator>("Player");
    }
};

TEST_F(AnimatorTest, TriggerTakesItsTransitionOnceAndTheStateEndsOnItsExitTime) {
    Animator& a = Player();
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    a.SetTrigger("talk");
    a.SetTrigger("talk");                        // set twice before a frame: still one transition
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");  // transitions are looked at in the frame
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Talk");
    // GetBool reads a trigger as well as a bool: true while it is set and not yet taken.
    EXPECT_FALSE(a.GetBool("talk"));  // used up by the transition
    EXPECT_TRUE(a.IsInTransition());
    Seconds(0.25);
    EXPECT_FALSE(a.IsInTransition());
    Seconds(1.2);  // 1.45 s into Talk
    EXPECT_EQ(a.GetCurrentStateName(), "Talk");
    // This makes 1.55 s in Talk, past its exit point of 1 x 1.5 s. That transition has no
    // duration, so Idle is current without a fade.
    Seconds(0.1);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    EXPECT_THAT(a.StatesEntered(0), ElementsAre("Idle", "Talk", "Idle"));
    // The history runs over both layers in order of entry: the defaults Idle and Empty at the
    // start, then Talk and Idle. Index 2 is therefore Talk, the first entry that a transition
    // caused.
    ASSERT_EQ(a.history.size(), 4u);  // the second layer's default as well
    EXPECT_EQ(a.history[2].cause, "transition");
    EXPECT_EQ(a.currentStates, (std::vector<std::string>{"Idle", "Empty"}));
}

TEST_F(AnimatorTest, AnyStateDoesNotRestartItsOwnTargetAndTheTriggerWaits) {
    Animator& a = Player();
    a.SetTrigger("talk");
    Frames(1);
    a.SetTrigger("talk");  // already talking: no restart, the trigger stays set
    // Longer than the 0.25 s fade into Talk, so it is not the fade that holds the trigger back
    // here but the rule that Any State does not lead a state to itself.
    Seconds(0.5);
    EXPECT_EQ(a.StatesEntered(0), (std::vector<std::string>{"Idle", "Talk"}));
    EXPECT_TRUE(a.GetBool("talk"));
    // 1.6 s in all: Talk gives way to Idle at about 1.5 s, and the remaining 0.1 s is enough for
    // the trigger to be taken from there.
    Seconds(1.1);  // Talk ends, Idle is entered, and the waiting trigger takes it back
    EXPECT_THAT(a.StatesEntered(0), ElementsAre("Idle", "Talk", "Idle", "Talk"));
}

TEST_F(AnimatorTest, BoolIntAndFloatConditions) {
    Animator& a = Player();
    a.SetBool("push", true);
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Push");
    // Half a second at 60 frames a second. Push can be left for Idle only when `push` is false,
    // and looping does not count as entering it again.
    Frames(30);
    EXPECT_EQ(a.GetCurrentStateName(), "Push");  // held while true
    a.SetBool("push", false);
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");

    // As a double, 0.1f is about 0.1000000015, a little above the 0.1 in the controller, and
    // conditions hold their value as a double. The two have to be compared at the same precision,
    // or Greater would hold here and Walk would be entered.
    a.SetFloat("x", 0.1f);  // Greater, not at least
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    // Keeps x clear of Walk's limit, so that `door` alone decides which way Idle is left.
    a.SetFloat("x", 0.0f);
    a.SetInteger("door", 1);
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Open");
    // Unlike a trigger, an int keeps its value after a transition has used it.
    EXPECT_EQ(a.GetInteger("door"), 1);
}

TEST_F(AnimatorTest, CrossFadesLastTheirDurationAndHoldTransitionsBack) {
    Animator& a = Player();
    // Normalised: a quarter of Idle's 2 s.
    a.CrossFade("Walk", 0.25f, 0);
    // The target counts as the current state from the call on, not from the end of the fade. Walk
    // has no transition of its own, so x being 0 does not lead out of it.
    EXPECT_EQ(a.GetCurrentStateName(), "Walk");
    // The quarter is measured on the state being left: 0.25 x 2 s = 0.5 s, so at 0.45 s the fade
    // still runs. Measured on Walk's 1 s it would have been over at 0.25 s.
    Seconds(0.45);
    EXPECT_TRUE(a.IsInTransition());
    Seconds(0.05);
    EXPECT_FALSE(a.IsInTransition());

    a.CrossFadeInFixedTime("Idle", 0.5f, 0);
    a.SetTrigger("talk");  // waits for the fade
    Seconds(0.25);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    EXPECT_TRUE(a.GetBool("talk"));
    // The fade is over after 0.5 s and the waiting trigger is taken within the same stretch, with
    // no further frame needed.
    Seconds(0.25);
    EXPECT_EQ(a.GetCurrentStateName(), "Talk");
    EXPECT_THAT(a.StatesEntered(0), ElementsAre("Idle", "Walk", "Idle", "Talk"));
}

TEST_F(AnimatorTest, PlayOnALayerAndTheDanceStart) {
    Animator& a = Player();
    // The dance game: fade into "dan" on the second layer, then play it there at once.
    a.CrossFadeInFixedTime("dan", 0.1f, 1);
    // Without a time, Play on the state that is already current only ends the fade; the state runs
    // on from where it was.
    a.Play("dan", 1);
    EXPECT_FALSE(a.IsInTransition(1));
    EXPECT_TRUE(a.IsInState("dan", 1));
    EXPECT_THAT(a.StatesEntered(1), ElementsAre("Empty", "dan"));  // Play did not restart it
    EXPECT_EQ(a.GetCurrentStateName(0), "Idle");

    // 60 frames are one second, a quarter of dan's 4 s.
    Frames(60);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(1).normalizedTime, 0.25f, 1e-3f);
    a.Play("dan", 1, 0.0f);  // with a time it starts again
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(1).normalizedTime, 0.0f);
    a.Play("Upper Body.Empty");  // layer by name; without a layer, the one that has it
    EXPECT_EQ(a.GetCurrentStateName(1), "Empty");
    // Only the first layer has Talk, so the second one stays in Empty.
    a.Play("Talk");
    EXPECT_EQ(a.GetCurrentStateName(0), "Talk");
    // The second "dan" is the Play with time 0: starting again counts as entering the state, even
    // from itself.
    EXPECT_THAT(a.StatesEntered(1), ElementsAre("Empty", "dan", "dan", "Empty"));
}

TEST_F(AnimatorTest, SpeedScalesTimeAndADisabledAnimatorStandsStill) {
    Animator& fast = Player(R"("speed": 2)");
    fast.Play("Talk");
    // 0.8 s at speed 2 advances Talk by 1.6 s, past its 1.5 s. At speed 1 it would still be
    // playing.
    Seconds(0.8);
    EXPECT_EQ(fast.GetCurrentStateName(), "Idle");  // 1.5 s of Talk at double speed

    // This replaces the scene that `fast` belongs to, so `fast` is not used from here on.
    Load(R"({ "scene": "T", "objects": [ { "name": "Player", "components": [
        { "type": "Animator", "enabled": false, "fields": { "controller": )" +
         std::string(kController) + R"( } } ] } ] })");
    Animator& a = Get<Animator>("Player");
    // A disabled Animator already reports its default state, although it has not entered it: the
    // history below is still empty.
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    // Parameters can be set while it is disabled. The trigger is kept and is taken in the first
    // frame after enabling.
    a.SetTrigger("talk");
    Frames(60);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    EXPECT_TRUE(a.history.empty());
    // Enabling enters the default state at once, before a frame has run; transitions still wait
    // for the next frame.
    a.SetEnabled(true);  // as the level button's highlight is switched on
    EXPECT_THAT(a.StatesEntered(0), ElementsAre("Idle"));
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Talk");
}

TEST_F(AnimatorTest, NamesItDoesNotHaveGiveOneWarningLineAndChangeNothing) {
    // `call` is the operation under test, and `line` is the whole text it should log, not a part
    // of it.
    struct Case {
        std::function<void(Animator&)> call;
        std::string line;
    };
    const std::string who = "Animator on 'Player': ";
    // Covers a missing parameter, one of another type, a missing state and a missing layer,
    // through setters and getters alike. A missing state is reported with its layer only when the
    // call named one.
    const Case cases[] = {
        {[](Animator& a) { a.SetTrigger("Run"); }, who + "parameter 'Run' does not exist"},
        {[](Animator& a) { a.SetBool("Run", true); }, who + "parameter 'Run' does not exist"},
        {[](Animator& a) { (void)a.GetFloat("Run"); }, who + "parameter 'Run' does not exist"},
        {[](Animator& a) { a.SetBool("x", true); }, who + "parameter 'x' is a float, not a bool"},
        {[](Animator& a) { a.SetFloat("door", 1); },
         who + "parameter 'door' is a int, not a float"},
        {[](Animator& a) { a.Play("Jump"); }, who + "state 'Jump' does not exist"},
        {[](Animator& a) { a.CrossFadeInFixedTime("Jump", 0.1f, 0); },
         who + "state 'Jump' does not exist on layer 0"},
        {[](Animator& a) { a.Play("Talk", 5); }, who + "layer 5 does not exist"},
        {[](Animator& a) { (void)a.GetCurrentStateName(2); }, who + "layer 2 does not exist"},
    };
    // Every case loads its own Animator, because a warning is given only once: the first three
    // cases expect the same line, and each must see it afresh.
    for (auto& c : cases) {
        Animator& a = Player();
        // Drops whatever loading logged, so that the list below holds the lines of this case
        // alone.
        Debug::Clear();
        c.call(a);
        c.call(a);  // asked again every frame: still the one line
        // Shows that the failed call leaves nothing behind that would log or change state in a
        // later frame.
        Frames(2);
        EXPECT_THAT(Debug::Texts(), ElementsAre(c.line));
        EXPECT_EQ(a.GetCurrentStateName(), "Idle") << c.line;
        EXPECT_THAT(a.StatesEntered(0), ElementsAre("Idle")) << c.line;
    }
}

TEST_F(AnimatorTest, ButtonsAndMessagesReachItsOperationsByName) {
    Animator& a = Player();
    a.gameObject().SendMessage("SetTrigger", std::string("talk"));
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Talk");
    // Play acts at once, where the trigger above needed a frame. It also cuts into the 0.25 s fade
    // to Talk, which would have held a transition back.
    a.gameObject().SendMessage("Play", std::string("Push"));
    EXPECT_EQ(a.GetCurrentStateName(), "Push");
}

TEST_F(AnimatorTest, ACopyHasTheSameControllerAndStartsAfresh) {
    Animator& a = Player();
    a.SetBool("push", true);
    Frames(1);
    // Copied while the original is in Push with `push` true, so a copy that took over the running
    // state or the parameter values would show it below.
    auto copy = Instantiate(a.gameObject());
    ASSERT_TRUE(copy);
    Animator& b = *copy->GetComponent<Animator>();
    EXPECT_EQ(b.GetCurrentStateName(), "Idle");
    EXPECT_FALSE(b.GetBool("push"));
    EXPECT_THAT(b.StatesEntered(0), ElementsAre("Idle"));
    b.SetTrigger("talk");
    Frames(1);
    EXPECT_EQ(b.GetCurrentStateName(), "Talk");
    b.Play("dan");
    EXPECT_EQ(b.GetCurrentStateName(1), "dan");
    // The trigger set on the copy did not reach the original, which would otherwise have gone to
    // Talk through Any State.
    EXPECT_EQ(a.GetCurrentStateName(), "Push");
}

// A door authored as two posed states: it swings and rises over the state's length from
// wherever it was, and swings back from mid-way when told to close before it was fully open.
TEST_F(AnimatorTest, PosedStatesMoveTheObjectOverTheirLength) {
    // With no `defaultState` the first state, Closed, is the start, and `door` begins at 0. Closed
    // has the pose the object is placed in, and its length is the default of 1 s.
    Load(R"({ "scene": "T", "objects": [ { "name": "Door",
        "transform": { "position": [1, 0, 0] }, "components": [ { "type": "Animator", "fields": {
        "controller": { "parameters": [ { "name": "door", "type": "int" } ],
          "layers": [ { "states": [ { "name": "Closed", "position": [1, 0, 0], "rotation": [0, 0, 0] },
                                    { "name": "Open", "length": 2, "position": [1, 4, 0], "rotation": [0, 90, 0] } ],
            "transitions": [
              { "from": "Closed", "to": "Open", "conditions": [ { "parameter": "door", "mode": "Equals", "value": 1 } ] },
              { "from": "Open", "to": "Closed", "conditions": [ { "parameter": "door", "mode": "Equals", "value": 0 } ] } ] } ] } } } ] } ] })");
    Animator& a = Get<Animator>("Door");
    Transform& door = Obj("Door").transform();
    // A posed state is playing all this time, but start and target are the same, so the door must
    // not drift.
    Seconds(0.5);
    EXPECT_TRUE(math::Approximately(door.localPosition(), Vector3(1, 0, 0), 1e-4f));
    a.SetInteger("door", 1);
    // One frame to take the transition, then 1 s of Open's 2 s: y goes half-way from 0 to 4 and
    // the angle half-way from 0 to 90. The tolerances leave room for one frame of movement, about
    // 0.033 in y and 0.75 degrees.
    Frames(1);
    Seconds(1);
    EXPECT_NEAR(door.localPosition().y, 2, 0.05f);
    EXPECT_NEAR(door.localEulerAngles().y, 45, 1);
    // 2.1 s in all, beyond the length of Open: the door rests at the pose and does not overshoot
    // it.
    Seconds(1.1);
    EXPECT_TRUE(math::Approximately(door.localPosition(), Vector3(1, 4, 0), 1e-3f));
    EXPECT_NEAR(door.localEulerAngles().y, 90, 0.1f);
    a.SetInteger("door", 0);
    Frames(1);
    // From y 4 to 0 in 1 s, one frame moves the door about 0.067, hence the wider tolerance.
    Seconds(0.5);  // Closed lasts 1 s: half-way back down
    EXPECT_NEAR(door.localPosition().y, 2, 0.1f);
}

TEST_F(AnimatorTest, BrokenControllersAreLoadErrorsAtTheirPath) {
    // `controller` is JSON put into the scene as it stands; `error` is the full first line
    // expected, path included.
    struct Case {
        std::string controller;
        std::string error;
    };
    // Errors give the file and then the path down to the offending value; each case adds only the
    // part inside the controller.
    const std::string at = "test.json: objects[0].components[0].fields.controller";
    const std::string states = R"("states": [ { "name": "Idle" }, { "name": "Talk" } ])";
    const std::string params =
        R"("parameters": [ { "name": "talk", "type": "trigger" }, { "name": "n", "type": "int" } ])";
    // Each controller has a single mistake, so its error comes first. The layers have no name
    // here, and the messages call them "Base Layer", the name a layer gets by default.
    const Case cases[] = {
        {"{ " + params + R"(, "layers": [ { )" + states + R"(, "transitions": [
            { "from": "Idle", "to": "Tlak", "conditions": [ { "parameter": "talk" } ] } ] } ] })",
         at + ".layers[0].transitions[0].to: error: unknown state \"Tlak\" (the states of layer "
              "\"Base Layer\" are: Idle, Talk)"},
        {"{ " + params + R"(, "layers": [ { )" + states + R"(, "transitions": [
            { "from": "Walk", "to": "Talk", "conditions": [ { "parameter": "talk" } ] } ] } ] })",
         at + ".layers[0].transitions[0].from: error: unknown state \"Walk\" (the states of layer "
              "\"Base Layer\" are: Idle, Talk)"},
        {"{ " + params + R"(, "layers": [ { )" + states + R"(, "transitions": [
            { "from": "Idle", "to": "Talk", "conditions": [ { "parameter": "tlak" } ] } ] } ] })",
         at + ".layers[0].transitions[0].conditions[0].parameter: error: unknown parameter "
              "\"tlak\" (the controller has: talk, n)"},
        {"{ " + params + R"(, "layers": [ { )" + states + R"(, "transitions": [
            { "from": "Idle", "to": "Talk", "conditions": [ { "parameter": "n", "value": 2 } ] } ] } ] })",
         at + ".layers[0].transitions[0].conditions[0]: error: a number condition needs its "
              "\"mode\" (expected one of: Greater, Less, Equals, NotEqual)"},
        {"{ " + params + R"(, "layers": [ { )" + states +
             R"(, "transitions": [ { "from": "Idle", "to": "Talk" } ] } ] })",
         at + ".layers[0].transitions[0]: error: a transition needs a condition or an exit time, "
              "or it would be taken at once every frame"},
        {R"({ "parameters": [ { "name": "go", "type": "boolean" } ] })",
         at + ".parameters[0].type: error: unknown parameter type \"boolean\" (expected one of: "
              "trigger, bool, int, float)"},
        {R"({ "layers": [ { "states": [ { "name": "Idle", "lenght": 2 } ] } ] })",
         at + ".layers[0].states[0].lenght: error: unexpected key of a state (expected name, "
              "length, loop, speed, position, rotation, clip, pulse)"},
        {R"({ "layers": [ { "states": [ { "name": "Lit", "pulse": -0.1 } ] } ] })",
         at + ".layers[0].states[0].pulse: error: must be at least 0.0, found -0.1"},
        {R"({ "layers": [ { "states": [ { "name": "Open", "position": [0, 3] } ] } ] })",
         at + ".layers[0].states[0].position: error: expected three numbers, found a list"},
        {R"({ "layers": [ { "states": [ { "name": "Idle" }, { "name": "Idle" } ] } ] })",
         at + ".layers[0].states[1].name: error: the state \"Idle\" is on this layer twice"},
        {R"({ "layers": [ { "defaultState": "Run", "states": [ { "name": "Idle" } ] } ] })",
         at + ".layers[0].defaultState: error: unknown state \"Run\" (the states of layer \"Base "
              "Layer\" are: Idle)"},
        {R"({ "layers": [ { "states": [ { "name": "Idle", "length": 0 } ] } ] })",
         at + ".layers[0].states[0].length: error: must be more than 0.0, found 0"},
    };
    for (auto& c : cases) {
        std::string got = LoadErrors(R"({ "scene": "T", "objects": [ { "components": [
            { "type": "Animator", "fields": { "controller": )" +
                                     c.controller + " } } ] } ] }");
        // Only the first line is compared. If there is no line break, find gives npos and substr
        // takes the whole text; a controller that loads without errors gives an empty text and
        // fails the case.
        EXPECT_EQ(got.substr(0, got.find('\n')), c.error) << got;
    }
}

}  // namespace
}  // namespace bb
