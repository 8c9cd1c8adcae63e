#pragma once
// An animation controller as scene files describe it: parameters, and layers of named states
// joined by transitions. It is a read-only description, shared by every Animator that was
// loaded or copied from the same one; the running state (current states, parameter values)
// lives in each Animator.
//
//   "controller": {
//     "parameters": [ { "name": "talk", "type": "trigger" },
//                     { "name": "push", "type": "bool", "default": false },
//                     { "name": "door", "type": "int" }, { "name": "x", "type": "float" } ],
//     "layers": [ { "name": "Base Layer", "defaultState": "Idle",
//       "states": [ { "name": "Idle", "length": 2, "loop": true }, { "name": "Talk", "length": 1.5
//       } ], "transitions": [
//         { "from": "Any State", "to": "Talk", "conditions": [ { "parameter": "talk" } ],
//         "duration": 0.25 }, { "from": "Talk", "to": "Idle", "exitTime": 1, "duration": 0.1 }, {
//         "from": "Idle", "to": "Push", "conditions": [ { "parameter": "push", "value": true } ] },
//         { "from": "Idle", "to": "Open", "conditions": [ { "parameter": "door", "mode": "Equals",
//         "value": 1 } ] } ] } ] }
//
// States: `length` in seconds (default 1), `loop` (default false), `speed` (default 1), `clip`
// (the name of a clip of the object's model, which the state plays at its own speed), and an
// optional pose: `position` and/or `rotation` (Euler degrees) of the object in its parent. A
// state with a pose moves the object there from wherever it was when the state was entered,
// over the state's length, so doors, lifts and barriers can be authored without clips.
// `pulse` (0.1: to 110% and back) swells the object's scale and lets it go again once every
// length, for as long as the state plays: a highlight that breathes.
// A layer starts in `defaultState`, or its first state. Conditions: a trigger is met while it
// is set; a bool compares with `value` (mode Equals, the default, or NotEqual); an int or a
// float needs `mode` Greater, Less, Equals or NotEqual and a number `value`. All conditions of
// a transition must hold. `exitTime` (normalised: 1 = the state's length) makes a transition
// wait for that point of its state; `hasExitTime` may switch it off explicitly. `duration` is
// the cross-fade in seconds. A transition from "Any State" does not restart the state it leads
// to unless `canTransitionToSelf` is set (otherwise a bool held true would restart it every
// frame).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace bb {

enum class AnimatorParameterType { Trigger = 0, Bool = 1, Int = 2, Float = 3 };
enum class AnimatorConditionMode { Set, Equals, NotEqual, Greater, Less };

const char* ParameterTypeName(AnimatorParameterType t);  // "trigger", "bool", "int", "float"

struct AnimatorControllerData {
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        double defaultValue = 0;  // bools and triggers 0 or 1
    };
    struct Condition {
        int parameter = 0;
        AnimatorConditionMode mode = AnimatorConditionMode::Set;
        double value = 0;
    };
    struct State {
        std::string name;
        float length = 1;
        bool loop = false;
        float speed = 1;
        std::string clip;                 // the model's clip it plays; empty: none
        std::optional<Vector3> position;  // local pose reached at the end of the state
        std::optional<Vector3> rotation;  // Euler degrees
        float pulse = 0;  // the scale swells by this part and back once a length; 0: none
        bool hasPose() const { return position || rotation || pulse > 0; }
    };
    static constexpr int kAnyState = -1;
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0;
        bool canTransitionToSelf = false;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        int defaultState = 0;
        std::vector<Transition> transitions;
        int FindState(std::string_view n) const;  // -1 when absent
    };

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
    int FindParameter(std::string_view n) const;  // -1 when absent
    int FindLayer(std::string_view n) const;
};

struct AnimatorController {
    std::shared_ptr<const AnimatorControllerData> data;  // null: no controller
    explicit operator bool() const { return data != nullptr; }

    // Builds one from the same JSON a scene file holds; the problems found, one a line, go to
    // `errors` and leave the result empty.
    static AnimatorController FromJson(const Json& v, std::string* errors = nullptr);
};

template <>
struct Codec<AnimatorController> {
    static std::string Name() { return "animator controller"; }
    static void Read(AnimatorController& out, const Json& v, LoadContext& ctx,
                     const std::string& path);
    static void Write(const AnimatorController& c, DumpContext& ctx, Json& out);
    static void Visit(AnimatorController&, const RefVisitor&, const std::string&) {}
};

}  // namespace bb
