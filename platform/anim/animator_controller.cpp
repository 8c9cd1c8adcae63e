/*
 * Turns the JSON of an animator controller into const data that animators can share, and writes
 * such data back as JSON. Reader goes from the top down, parameters first, then each layer's
 * states, then its transitions, because later parts name earlier ones and are stored as indexes
 * into them. Problems go to the LoadContext and are counted, and a single one makes the whole
 * result null. Codec Read and Write are the two directions, and FromJson runs the same reading for
 * code, gathering the problems as text. A change to a key or its rules has to be made in both
 * Reader and Write.
 */
#include "platform/anim/animator_controller.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "platform/core/json.h"

namespace bb {
namespace {

using Data = AnimatorControllerData;
constexpr const char* kAnyStateName = "Any State";

// Times, speeds and thresholds are 32-bit floats: a number beyond one would become infinity.
bool FitsFloat(double d) {
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Reads one controller, reporting every problem at its JSON path and counting them, so one
// broken controller gives all its errors at once and is then dropped.
class Reader {
  public:
    explicit Reader(LoadContext& ctx) : ctx_(ctx) {}
    int errors = 0;

    // Reader's own reports must go through here and not straight to the context, or Controller
    // would not see them in the count and would hand out broken data.
    void Error(const std::string& path, const std::string& message) {
        ++errors;
        ctx_.Error(path, message);
    }

    // False only when the value is no object at all. An unexpected key is reported but reading
    // goes on, so a misspelt key does not hide the problems after it.
    bool Object(const Json& v, const std::string& path, std::initializer_list<const char*> keys,
                const char* what) {
        if (!v.is_object()) {
            Error(path, std::string("expected ") + what + " object, found " + Describe(v));
            return false;
        }
        for (auto& [k, x] : v.items()) {
            bool known = false;
            for (const char* key : keys) known = known || k == key;
            if (known) continue;
            std::vector<std::string> names(keys.begin(), keys.end());
            Error(path + "." + k,
                  std::string("unexpected key of ") + what + " (expected " + Join(names) + ")");
        }
        return true;
    }

    // Null both for a missing key, which is no error here, and for a wrong type, which is
    // reported. A caller that needs the list has to tell the two apart itself, as Layer does.
    const Json* List(const Json& o, const char* key, const std::string& path) {
        auto it = o.find(key);
        if (it == o.end()) return nullptr;
        if (!it->is_array()) {
            Error(path + "." + key, "expected a list, found " + Describe(*it));
            return nullptr;
        }
        return &*it;
    }

    // On false `out` keeps what it held, so a default set beforehand survives. An empty text
    // counts as an error even where the key is optional.
    bool Text(const Json& o, const char* key, const std::string& path, std::string& out,
              bool required) {
        auto it = o.find(key);
        if (it == o.end()) {
            if (required) Error(path, std::string("needs its \"") + key + "\"");
            return false;
        }
        if (!it->is_string() || it->get<std::string>().empty()) {
            Error(path + "." + key, "expected a non-empty text, found " + Describe(*it));
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    void Bool(const Json& o, const char* key, const std::string& path, bool& out) {
        auto it = o.find(key);
        if (it == o.end()) return;
        if (it->is_boolean())
            out = it->get<bool>();
        else
            Error(path + "." + key, "expected a boolean, found " + Describe(*it));
    }

    // `least` is the smallest value allowed; `above` makes it exclusive.
    void Number(const Json& o, const char* key, const std::string& path, float& out, float least,
                bool above) {
        auto it = o.find(key);
        if (it == o.end()) return;
        if (!it->is_number() || !FitsFloat(it->get<double>())) {
            Error(path + "." + key, "expected a number, found " + Describe(*it));
            return;
        }
        const double d = it->get<double>();
        if (above ? d <= least : d < least) {
            Error(path + "." + key, std::string("must be ") + (above ? "more than " : "at least ") +
                                        Json(least).dump() + ", found " + it->dump());
            return;
        }
        out = static_cast<float>(d);
    }

    void Vec3(const Json& o, const char* key, const std::string& path,
              std::optional<Vector3>& out) {
        auto it = o.find(key);
        if (it == o.end()) return;
        // The size is checked first and each step stops at the first failure, so no element is
        // touched that is not there. A missing key leaves the optional empty, and the animator
        // then does not move that part of the pose.
        bool ok = it->is_array() && it->size() == 3;
        for (size_t i = 0; ok && i < 3; ++i)
            ok = (*it)[i].is_number() && FitsFloat((*it)[i].get<double>());
        if (!ok) {
            Error(path + "." + key, "expected three numbers, found " + Describe(*it));
            return;
        }
        out = Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    }

    // A parameter with a problem is not added, so conditions that name it are reported as well.
    // These follow-up errors go away with the first one.
    void Parameter(Data& data, const Json& p, const std::string& path) {
        if (!Object(p, path, {"name", "type", "default"}, "a parameter")) return;
        Data::Parameter param;
        if (!Text(p, "name", path, param.name, true)) return;
        // Lookup by name returns the first match, so a second parameter of the same name could not
        // be reached.
        if (data.FindParameter(param.name) >= 0) {
            Error(path + ".name", "the parameter \"" + param.name + "\" is declared twice");
            return;
        }
        std::string type;
        if (!Text(p, "type", path, type, true)) return;
        const std::pair<const char*, AnimatorParameterType> types[] = {
            {"trigger", AnimatorParameterType::Trigger},
            {"bool", AnimatorParameterType::Bool},
            {"int", AnimatorParameterType::Int},
            {"float", AnimatorParameterType::Float}};
        bool known = false;
        for (auto& [n, t] : types)
            if (type == n) {
                param.type = t;
                known = true;
            }
        if (!known) {
            Error(path + ".type", "unknown parameter type \"" + type +
                                      "\" (expected one of: trigger, bool, int, float)");
            return;
        }
        if (auto it = p.find("default"); it != p.end()) {
            const Json& d = *it;
            const bool boolish = param.type == AnimatorParameterType::Bool ||
                                 param.type == AnimatorParameterType::Trigger;
            // The type of the JSON value must fit the parameter: an int takes 3 but not 3.0, and a
            // bool takes true but not 1. Booleans are stored as 0 or 1, since every parameter
            // value is a double.
            if (boolish && d.is_boolean())
                param.defaultValue = d.get<bool>() ? 1 : 0;
            else if (param.type == AnimatorParameterType::Int && d.is_number_integer())
                param.defaultValue = d.get<double>();
            else if (param.type == AnimatorParameterType::Float && d.is_number() &&
                     FitsFloat(d.get<double>()))
                param.defaultValue = static_cast<float>(d.get<double>());
            else {
                Error(path + ".default",
                      std::string("expected ") +
                          (boolish                                    ? "a boolean"
                           : param.type == AnimatorParameterType::Int ? "an integer"
                                                                      : "a number") +
                          " for a " + ParameterTypeName(param.type) + " parameter, found " +
                          Describe(d));
                return;
            }
        }
        data.parameters.push_back(param);
    }

    void State(Data::Layer& layer, const Json& s, const std::string& path) {
        if (!Object(s, path,
                    {"name", "length", "loop", "speed", "position", "rotation", "clip", "pulse"},
                    "a state"))
            return;
        Data::State state;
        if (!Text(s, "name", path, state.name, true)) return;
        // Transition checks for this name before it looks at the layer's states, so a state called
        // that could not be named as a source.
        if (state.name == kAnyStateName) {
            Error(path + ".name",
                  "\"Any State\" is the name transitions use for every state; give the state "
                  "another name");
            return;
        }
        if (layer.FindState(state.name) >= 0) {
            Error(path + ".name", "the state \"" + state.name + "\" is on this layer twice");
            return;
        }
        // The bound is exclusive because the animator divides by the length to get its normalised
        // time.
        Number(s, "length", path, state.length, 0, true);
        Bool(s, "loop", path, state.loop);
        Number(s, "speed", path, state.speed, 0, false);
        if (s.contains("clip")) Text(s, "clip", path, state.clip, true);
        Vec3(s, "position", path, state.position);
        Vec3(s, "rotation", path, state.rotation);
        Number(s, "pulse", path, state.pulse, 0, false);
        // Added even when a number or flag above was refused, so that transitions naming this
        // state do not report it as unknown too. The error count already keeps the controller from
        // being used.
        layer.states.push_back(state);
    }

    // Returns -1 after reporting, so callers only have to stop. The message lists the layer's
    // states, which makes a misspelt name easy to spot.
    int StateOf(const Data::Layer& layer, const std::string& name, const std::string& path) {
        const int i = layer.FindState(name);
        if (i < 0) {
            std::vector<std::string> names;
            for (auto& s : layer.states) names.push_back(s.name);
            Error(path, "unknown state \"" + name + "\" (the states of layer \"" + layer.name +
                            "\" are: " + Join(names) + ")");
        }
        return i;
    }

    // The parameter's type decides which modes and values are allowed, so the parameter is looked
    // up before the mode is read. A condition is added only when it passes every check.
    void Condition(const Data& data, Data::Transition& t, const Json& c, const std::string& path) {
        if (!Object(c, path, {"parameter", "mode", "value"}, "a condition")) return;
        std::string name;
        if (!Text(c, "parameter", path, name, true)) return;
        Data::Condition cond;
        // Stored as an index. It holds for the animator too, which copies the parameters in the
        // same order.
        cond.parameter = data.FindParameter(name);
        if (cond.parameter < 0) {
            std::vector<std::string> names;
            for (auto& p : data.parameters) names.push_back(p.name);
            Error(path + ".parameter",
                  "unknown parameter \"" + name + "\" (the controller has: " + Join(names) + ")");
            return;
        }
        const auto type = data.parameters[cond.parameter].type;
        std::string mode;
        const bool hasMode = Text(c, "mode", path, mode, false);
        auto value = c.find("value");
        switch (type) {
            case AnimatorParameterType::Trigger:
                // Spelling out the mode "Set" is allowed, though it is implied; any value is
                // refused, even true.
                if ((hasMode && mode != "Set") || value != c.end()) {
                    Error(path, "a trigger condition is met while \"" + name +
                                    "\" is set; it takes no mode or value");
                    return;
                }
                cond.mode = AnimatorConditionMode::Set;
                break;
            case AnimatorParameterType::Bool:
                if (value == c.end() || !value->is_boolean()) {
                    Error(path + ".value", "a bool condition needs \"value\": true or false");
                    return;
                }
                if (hasMode && mode != "Equals" && mode != "NotEqual") {
                    Error(path + ".mode",
                          "unknown mode \"" + mode + "\" for a bool (expected Equals or NotEqual)");
                    return;
                }
                // Without a mode a bool is compared with Equals, so {"parameter": "open", "value":
                // true} is enough.
                cond.mode = hasMode && mode == "NotEqual" ? AnimatorConditionMode::NotEqual
                                                          : AnimatorConditionMode::Equals;
                cond.value = value->get<bool>() ? 1 : 0;
                break;
            case AnimatorParameterType::Int:
            case AnimatorParameterType::Float: {
                const std::pair<const char*, AnimatorConditionMode> modes[] = {
                    {"Greater", AnimatorConditionMode::Greater},
                    {"Less", AnimatorConditionMode::Less},
                    {"Equals", AnimatorConditionMode::Equals},
                    {"NotEqual", AnimatorConditionMode::NotEqual}};
                bool known = false;
                // A missing mode leaves the text empty, which matches no entry, so numbers have no
                // default mode. The message below then points at the condition itself instead of
                // at a "mode" key that is not there.
                for (auto& [n, m] : modes)
                    if (mode == n) {
                        cond.mode = m;
                        known = true;
                    }
                if (!known) {
                    Error(path + (hasMode ? ".mode" : ""),
                          (hasMode ? "unknown mode \"" + mode + "\""
                                   : std::string("a number condition needs its \"mode\"")) +
                              " (expected one of: Greater, Less, Equals, NotEqual)");
                    return;
                }
                // An int is compared with whole numbers only: 3 is accepted, 3.5 and 3.0 are not.
                const bool isInt = type == AnimatorParameterType::Int;
                if (value == c.end() || !value->is_number() || !FitsFloat(value->get<double>()) ||
                    (isInt && !value->is_number_integer())) {
                    Error(path + ".value", std::string("expected ") +
                                               (isInt ? "an integer" : "a number") +
                                               " to compare \"" + name + "\" with");
                    return;
                }
                // Parameters hold 32-bit floats, as SetFloat takes them; a threshold of 0.1
                // must compare with a parameter set to 0.1f as equal, not as smaller.
                cond.value =
                    isInt ? value->get<double>() : static_cast<float>(value->get<double>());
                break;
            }
        }
        t.conditions.push_back(cond);
    }

    // Expects all states of the layer to be read already, as both ends are looked up by name and
    // kept as indexes.
    void Transition(const Data& data, Data::Layer& layer, const Json& j, const std::string& path) {
        if (!Object(j, path,
                    {"from", "to", "conditions", "hasExitTime", "exitTime", "duration",
                     "canTransitionToSelf"},
                    "a transition"))
            return;
        Data::Transition t;
        std::string from, to;
        // Both ends are read before giving up, so a transition that lacks both gets both messages.
        const bool hasFrom = Text(j, "from", path, from, true);
        const bool hasTo = Text(j, "to", path, to, true);
        if (!hasFrom || !hasTo) return;
        if (from == kAnyStateName)
            t.from = Data::kAnyState;
        else if ((t.from = StateOf(layer, from, path + ".from")) < 0)
            return;
        // Tested before the lookup so the message says why this name cannot be a target, instead
        // of calling it an unknown state.
        if (to == kAnyStateName) {
            Error(path + ".to", "a transition leads to one state, not to \"Any State\"");
            return;
        }
        if ((t.to = StateOf(layer, to, path + ".to")) < 0) return;
        // Giving an exit time is enough to switch it on: {"exitTime": 0.9} waits for 0.9. An
        // explicit "hasExitTime" is read afterwards and has the last word, so false switches it
        // off although a time is given.
        t.hasExitTime = j.contains("exitTime");
        Bool(j, "hasExitTime", path, t.hasExitTime);
        Number(j, "exitTime", path, t.exitTime, 0, false);
        Number(j, "duration", path, t.duration, 0, false);
        Bool(j, "canTransitionToSelf", path, t.canTransitionToSelf);
        // Counts from here so that only trouble in the conditions matters. A transition whose one
        // condition was refused has an empty list, and without this check it would also be told
        // that it needs a condition.
        const int before = errors;
        if (const Json* conds = List(j, "conditions", path))
            for (size_t i = 0; i < conds->size(); ++i)
                Condition(data, t, (*conds)[i], path + ".conditions[" + std::to_string(i) + "]");
        if (errors != before) return;
        if (t.conditions.empty() && !t.hasExitTime) {
            Error(path,
                  "a transition needs a condition or an exit time, or it would be taken at once "
                  "every frame");
            return;
        }
        layer.transitions.push_back(std::move(t));
    }

    void Layer(Data& data, const Json& l, size_t index, const std::string& path) {
        if (!Object(l, path, {"name", "defaultState", "states", "transitions"}, "a layer")) return;
        Data::Layer layer;
        // Unnamed layers are named after their position: the first is "Base Layer", the third
        // "Layer 2". The name has to be there before the duplicate check, because a written name
        // can clash with a generated one.
        layer.name = index == 0 ? "Base Layer" : "Layer " + std::to_string(index);
        Text(l, "name", path, layer.name, false);
        if (data.FindLayer(layer.name) >= 0) {
            Error(path + ".name", "the layer \"" + layer.name + "\" is there twice");
            return;
        }
        const Json* states = List(l, "states", path);
        if (!states || states->empty()) {
            // A "states" value of the wrong type was already reported by List, so only a missing
            // or empty list is reported here.
            if (!l.contains("states") || (states && states->empty()))
                Error(path + ".states", "a layer needs at least one state");
            return;
        }
        // All states come before the default state and the transitions, so these may name a state
        // written anywhere in the list.
        for (size_t i = 0; i < states->size(); ++i)
            State(layer, (*states)[i], path + ".states[" + std::to_string(i) + "]");
        std::string def;
        // Optional: without it the layer keeps the default index it was created with.
        if (Text(l, "defaultState", path, def, false)) {
            const int d = StateOf(layer, def, path + ".defaultState");
            if (d >= 0) layer.defaultState = d;
        }
        if (const Json* ts = List(l, "transitions", path))
            for (size_t i = 0; i < ts->size(); ++i)
                Transition(data, layer, (*ts)[i], path + ".transitions[" + std::to_string(i) + "]");
        // Each layer has a place even when broken, so later layers keep their numbers.
        data.layers.push_back(std::move(layer));
    }

    // Neither list is required. A controller without layers is accepted, and an animator that uses
    // it has no states to play.
    std::shared_ptr<const Data> Controller(const Json& v, const std::string& path) {
        if (!Object(v, path, {"parameters", "layers"}, "an animator controller")) return nullptr;
        auto data = std::make_shared<Data>();
        // Parameters first: transitions name them.
        if (const Json* ps = List(v, "parameters", path))
            for (size_t i = 0; i < ps->size(); ++i)
                Parameter(*data, (*ps)[i], path + ".parameters[" + std::to_string(i) + "]");
        if (const Json* ls = List(v, "layers", path))
            for (size_t i = 0; i < ls->size(); ++i)
                Layer(*data, (*ls)[i], i, path + ".layers[" + std::to_string(i) + "]");
        // All or nothing: the data is given out only with no error at all, so those who use it
        // need not check the indexes in it again.
        return errors ? nullptr : data;
    }

  private:
    LoadContext& ctx_;
};

// For controllers built from JSON in code: problems become lines of text.
class Collect : public LoadContext {
  public:
    std::string lines;
    // One line for each problem, in the order found, with the path in front when there is one.
    void Error(const std::string& path, const std::string& message) override {
        lines += (path.empty() ? "" : path + ": ") + message + "\n";
    }
    void Warning(const std::string&, const std::string&) override {}
    void DeferRef(const std::string& path, const std::string&, Binder) override {
        Error(path, "a controller cannot refer to scene objects");
    }
    GameObject* FindById(const std::string&) override { return nullptr; }
    std::shared_ptr<const TemplateData> LoadTemplate(const std::string&,
                                                     const std::string&) override {
        return nullptr;
    }
    std::string ResolveAsset(const std::string&, const std::string& asset) override {
        return asset;
    }
};

// The reverse of the mode table in Condition; the words must stay the same in both, or written
// controllers could not be read back.
const char* ModeName(AnimatorConditionMode m) {
    switch (m) {
        case AnimatorConditionMode::Set:
            return "Set";
        case AnimatorConditionMode::Equals:
            return "Equals";
        case AnimatorConditionMode::NotEqual:
            return "NotEqual";
        case AnimatorConditionMode::Greater:
            return "Greater";
        case AnimatorConditionMode::Less:
            return "Less";
    }
    return "Set";
}

}  // namespace

const char* ParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
    }
    // Reached only by a value outside the enum.
    return "float";
}

// Compares names exactly, upper and lower case included, and gives the first match or -1. The
// result is the index that transitions and the animator's layers store.
int AnimatorControllerData::Layer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorControllerData::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorControllerData::FindLayer(std::string_view n) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return static_cast<int>(i);
    return -1;
}

// On failure the controller comes back without data and `errors` holds the lines. A JSON null also
// gives no data but leaves `errors` empty, so test the data and not just the text.
AnimatorController AnimatorController::FromJson(const Json& v, std::string* errors) {
    Collect ctx;
    AnimatorController c;
    Codec<AnimatorController>::Read(c, v, ctx, "");
    if (errors) *errors = ctx.lines;
    return c;
}

void Codec<AnimatorController>::Read(AnimatorController& out, const Json& v, LoadContext& ctx,
                                     const std::string& path) {
    // Cleared first, so a null or a failed read leaves no controller instead of the one set
    // before.
    out.data = nullptr;
    if (v.is_null()) return;
    Reader r(ctx);
    // With no path given, problems are placed under "controller", so a message reads like
    // controller.layers[0].states and not like .layers[0].states.
    out.data = r.Controller(v, path.empty() ? std::string("controller") : path);
}

// Writes what Reader accepts, turning the stored indexes back into names. It looks them up without
// checks and so relies on data that Reader has passed.
void Codec<AnimatorController>::Write(const AnimatorController& c, DumpContext&, Json& out) {
    if (!c.data) {
        out = nullptr;
        return;
    }
    const Data& d = *c.data;
    Json params = Json::array();
    for (auto& p : d.parameters) {
        Json j{{"name", p.name}, {"type", ParameterTypeName(p.type)}};
        if (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger)
            j["default"] = p.defaultValue != 0;
        else if (p.type == AnimatorParameterType::Int)
            j["default"] = static_cast<long long>(p.defaultValue);
        else
            j["default"] = p.defaultValue;
        params.push_back(std::move(j));
    }
    Json layers = Json::array();
    for (auto& l : d.layers) {
        Json states = Json::array();
        for (auto& s : l.states) {
            Json sj{{"name", s.name}, {"length", s.length}, {"loop", s.loop}, {"speed", s.speed}};
            // Left out when empty, because Text refuses an empty text. Position and rotation are
            // left out when unset, so they do not come back as a pose at zero.
            if (!s.clip.empty()) sj["clip"] = s.clip;
            if (s.position) sj["position"] = {s.position->x, s.position->y, s.position->z};
            if (s.rotation) sj["rotation"] = {s.rotation->x, s.rotation->y, s.rotation->z};
            if (s.pulse > 0) sj["pulse"] = s.pulse;
            states.push_back(std::move(sj));
        }
        Json transitions = Json::array();
        for (auto& t : l.transitions) {
            Json conds = Json::array();
            for (auto& cond : t.conditions) {
                const auto& p = d.parameters[cond.parameter];
                Json cj{{"parameter", p.name}};
                // No branch for triggers: their condition is written with the parameter name
                // alone, since Condition refuses a value there and fills in the mode itself.
                if (p.type == AnimatorParameterType::Bool) {
                    cj["mode"] = ModeName(cond.mode);
                    cj["value"] = cond.value != 0;
                } else if (p.type == AnimatorParameterType::Int) {
                    cj["mode"] = ModeName(cond.mode);
                    cj["value"] = static_cast<long long>(cond.value);
                } else if (p.type == AnimatorParameterType::Float) {
                    cj["mode"] = ModeName(cond.mode);
                    cj["value"] = cond.value;
                }
                conds.push_back(std::move(cj));
            }
            // The exit time is written for every transition, used or not, so "hasExitTime" must go
            // with it; on its own the key "exitTime" would switch the exit time on when read back.
            transitions.push_back(
                {{"from", t.from == Data::kAnyState ? kAnyStateName : l.states[t.from].name},
                 {"to", l.states[t.to].name},
                 {"conditions", std::move(conds)},
                 {"hasExitTime", t.hasExitTime},
                 {"exitTime", t.exitTime},
                 {"duration", t.duration},
                 {"canTransitionToSelf", t.canTransitionToSelf}});
        }
        // The default state is written by name even when it was left out of the source, so it
        // stays the same if states are later reordered in the JSON.
        layers.push_back({{"name", l.name},
                          {"defaultState", l.states[l.defaultState].name},
                          {"states", std::move(states)},
                          {"transitions", std::move(transitions)}});
    }
    out = Json{{"parameters", std::move(params)}, {"layers", std::move(layers)}};
}

}  // namespace bb
