/*
 * Runs a layered state machine over shared, const controller data and moves the object's transform
 * with it. Ensure copies the controller's parameters and starting states into run data of this
 * animator, and lookups by name go through it first. Play, cross-fades, taken transitions and the
 * default start all end in Enter, which switches the layer and records the change. Update moves
 * time, ends fades, tests transitions with Met and writes the pose, one layer after another.
 * Parameters belong to the whole animator, so a trigger used by one layer is already cleared for
 * the layers after it.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace bb {

using Data = AnimatorControllerData;

// The same four words that the controller's JSON uses and ParameterTypeName gives; a new type has
// to be added in all these places.
BB_ENUM(AnimatorParameterType, "AnimatorParameterType",
        {{"trigger", 0}, {"bool", 1}, {"int", 2}, {"float", 3}});

BB_STRUCT(AnimatorStateEntry, "AnimatorStateEntry") {
    s.Field("layer", &AnimatorStateEntry::layer);
    s.Field("state", &AnimatorStateEntry::state);
    s.Field("time", &AnimatorStateEntry::time);
    s.Field("cause", &AnimatorStateEntry::cause);
}

BB_STRUCT(AnimatorParameterValue, "AnimatorParameterValue") {
    s.Field("name", &AnimatorParameterValue::name);
    s.Field("type", &AnimatorParameterValue::type);
    s.Field("value", &AnimatorParameterValue::value);
}

// The whole line, object name included, is the key, so the same slip is reported again if the
// object is renamed. Ensure does not clear the set, so a new controller does not bring old lines
// back.
void Animator::Warn(const std::string& what) {
    const std::string line = "Animator on '" + gameObject().name() + "': " + what;
    if (warned_.insert(line).second) Debug::LogWarning(line);
}

// The run state follows the controller: a new controller (set by code, or a copy's, whose
// run state was read back from its original) starts over from its defaults.
void Animator::Ensure() {
    // Compares the address of the data, not its content: setting a controller that shares the same
    // data changes nothing, while equal data read a second time starts over.
    if (built_ == controller.data) return;
    built_ = controller.data;
    runs_.clear();
    currentStates.clear();
    parameters.clear();
    history.clear();
    if (!built_) return;
    // Kept in the controller's order, because conditions refer to a parameter by index and Met
    // uses that index on this list.
    for (auto& p : built_->parameters) parameters.push_back({p.name, p.type, p.defaultValue});
    for (auto& l : built_->layers) {
        LayerRun run;
        run.state = l.defaultState;
        runs_.push_back(run);
        // The default state's name can be read from here on, though the layer has not entered it
        // yet and the history is still empty.
        currentStates.push_back(l.states[l.defaultState].name);
    }
}

void Animator::Awake() {
    Ensure();
}

void Animator::OnEnable() {
    Ensure();
    // A layer already entered is left alone, so a Play made before enabling is not undone, and
    // switching the object off and on goes on where it was.
    for (size_t i = 0; i < runs_.size(); ++i)
        if (!runs_[i].entered) Enter(static_cast<int>(i), runs_[i].state, 0, 0, "default");
}

// Not wrapped or clamped: 3 s into a 2 s state gives 1.5, for looping states too. Met counts laps
// from this.
double Animator::Normalized(const LayerRun& run, int li) const {
    return run.time / built_->layers[li].states[run.state].length;
}

// Takes `seconds` and `fade` in seconds; callers convert shares of a length first. It does no
// checks, so both indexes must come from Locate, the controller's own transitions or the run
// state.
void Animator::Enter(int li, int si, double seconds, double fade, const char* cause) {
    LayerRun& run = runs_[li];
    // Must read the old state and time before they are overwritten below. A layer not yet entered
    // has nothing to blend from. If a fade was still running, its source is dropped and the new
    // fade starts from the state that was coming in.
    run.fadingFrom = fade > 0 && run.entered ? run.state : -1;
    run.fromTime = run.time;
    run.fadeElapsed = 0;
    run.fadeDuration = fade;
    run.state = si;
    run.time = seconds;
    // Needs the new state and time in place, since the share is taken of the new state's length.
    // An exit time that lies before the starting offset then does not count as passed on a looping
    // state.
    run.previous = Normalized(run, li);
    run.entered = true;
    run.enteredFrame = Time::frameCount;
    // The pose moves from wherever the object is at this moment, so a posed state starts without a
    // jump even when it interrupts another one halfway.
    run.poseFromPosition = transform().localPosition();
    run.poseFromRotation = transform().localRotation();
    run.poseFromScale = transform().localScale();
    const std::string& name = built_->layers[li].states[si].name;
    currentStates[li] = name;
    history.push_back({li, name, Time::time, cause});
    // One entry is added per call, so dropping the oldest one is enough to keep the limit.
    if (history.size() > kMaxHistory) history.erase(history.begin());
}

// Brings the run state up to date before checking, so callers may index runs_, currentStates and
// built_->layers right after a true. With no controller there are no layers and every number is
// refused, -1 included.
bool Animator::LayerOk(int layer) {
    Ensure();
    if (layer >= 0 && layer < static_cast<int>(runs_.size())) return true;
    Warn("layer " + std::to_string(layer) + " does not exist");
    return false;
}

// Fills `li` and `si` for use only when it returns true; on false the slip has already been
// reported and `si` may be -1.
bool Animator::Locate(const std::string& state, int layer, int& li, int& si) {
    Ensure();
    const int count = static_cast<int>(runs_.size());
    // The plain name is tried first, so a state whose own name contains a dot is found before the
    // text is split. The length test keeps the dot's position inside the text and asks for at
    // least one character after it.
    auto find = [&](int l) {
        const auto& def = built_->layers[l];
        int s = def.FindState(state);
        // "Base Layer.Idle": the layer's own name in front.
        if (s < 0 && state.size() > def.name.size() + 1 &&
            state.compare(0, def.name.size(), def.name) == 0 && state[def.name.size()] == '.')
            s = def.FindState(std::string_view(state).substr(def.name.size() + 1));
        return s;
    };
    if (layer >= 0) {
        if (!LayerOk(layer)) return false;
        li = layer;
        si = find(layer);
        if (si >= 0) return true;
        Warn("state '" + state + "' does not exist on layer " + std::to_string(layer));
        return false;
    }
    // Layers are searched in order and the first match wins. Numbers below -1 skip the search and
    // are reported as a missing layer.
    if (layer == -1)
        for (int l = 0; l < count; ++l)
            if ((si = find(l)) >= 0) {
                li = l;
                return true;
            }
    Warn(layer == -1 ? "state '" + state + "' does not exist"
                     : "layer " + std::to_string(layer) + " does not exist");
    return false;
}

void Animator::Play(const std::string& state) {
    Play(state, -1, kKeepTime);
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    int li = 0, si = 0;
    if (!Locate(state, layer, li, si)) return;
    LayerRun& run = runs_[li];
    // kKeepTime is minus infinity, which an exact comparison can tell from any finite time. A
    // state not current yet, or a layer not started, begins at 0.
    if (normalizedTime == kKeepTime) {
        if (run.entered && run.state == si) {
            run.fadingFrom = -1;  // Play is immediate: whatever was blending in is gone
            return;
        }
        normalizedTime = 0;
    }
    // Turns the share into seconds: 0.25 of a 2 s state starts 0.5 s in. A current state given a
    // time is entered again, and so appears in the history again.
    Enter(li, si, normalizedTime * built_->layers[li].states[si].length, 0, "Play");
}

// Once the fade is over, the same call starts the state anew and blends it with itself, so a call
// made every frame restarts it after each fade.
void Animator::CrossFadeSeconds(const std::string& state, int layer, double fade, double offset,
                                bool normalised) {
    int li = 0, si = 0;
    if (!Locate(state, layer, li, si)) return;
    LayerRun& run = runs_[li];
    // Asked again while already fading into it (a call made every frame): let it go on.
    if (run.fadingFrom >= 0 && run.state == si) return;
    const auto& states = built_->layers[li].states;
    // The duration is a share of the state being left, the offset a share of the one being
    // entered. From a 2 s state into a 4 s one, a duration of 0.25 is 0.5 s and an offset of 0.5
    // is 2 s.
    if (normalised) {
        fade *= states[run.state].length;
        offset *= states[si].length;
    }
    // A zero or negative duration becomes 0, which Enter takes as a switch without blending.
    Enter(li, si, offset, fade > 0 ? fade : 0, "CrossFade");
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    CrossFadeSeconds(state, layer, normalizedDuration, normalizedTimeOffset, true);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float seconds, int layer,
                                    float fixedTimeOffset) {
    CrossFadeSeconds(state, layer, seconds, fixedTimeOffset, false);
}

// Null means the slip has been reported, and the callers then do nothing or return a zero value.
// The pointer leads into `parameters`, so it must not be kept past a change of controller.
// `triggerReads` lets GetBool look at a trigger without letting SetBool write one.
AnimatorParameterValue* Animator::Param(const std::string& name, AnimatorParameterType want,
                                        bool triggerReads) {
    Ensure();
    for (auto& p : parameters) {
        if (p.name != name) continue;
        if (p.type == want || (triggerReads && p.type == AnimatorParameterType::Trigger)) return &p;
        Warn("parameter '" + name + "' is a " + ParameterTypeName(p.type) + ", not a " +
             ParameterTypeName(want));
        return nullptr;
    }
    Warn("parameter '" + name + "' does not exist");
    return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    if (auto* p = Param(name, AnimatorParameterType::Trigger, false)) p->value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (auto* p = Param(name, AnimatorParameterType::Trigger, false)) p->value = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (auto* p = Param(name, AnimatorParameterType::Bool, false)) p->value = value ? 1 : 0;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (auto* p = Param(name, AnimatorParameterType::Int, false)) p->value = value;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (auto* p = Param(name, AnimatorParameterType::Float, false)) p->value = value;
}
// Looking at a trigger this way does not use it up.
bool Animator::GetBool(const std::string& name) {
    auto* p = Param(name, AnimatorParameterType::Bool, true);
    return p && p->value != 0;
}
int Animator::GetInteger(const std::string& name) {
    auto* p = Param(name, AnimatorParameterType::Int, false);
    return p ? static_cast<int>(p->value) : 0;
}
float Animator::GetFloat(const std::string& name) {
    auto* p = Param(name, AnimatorParameterType::Float, false);
    return p ? static_cast<float>(p->value) : 0.0f;
}
bool Animator::HasParameter(std::string_view name) {
    Ensure();
    for (auto& p : parameters)
        if (p.name == name) return true;
    return false;
}

std::string Animator::GetCurrentStateName(int layer) {
    if (!LayerOk(layer)) return {};
    return currentStates[layer];
}

bool Animator::IsInState(std::string_view state, int layer) {
    return GetCurrentStateName(layer) == state;
}

bool Animator::IsInTransition(int layer) {
    return LayerOk(layer) && runs_[layer].fadingFrom >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    if (!LayerOk(layer)) return {};
    const LayerRun& run = runs_[layer];
    const auto& s = built_->layers[layer].states[run.state];
    return {s.name, static_cast<float>(Normalized(run, layer)), s.length, s.loop};
}

int Animator::layerCount() {
    Ensure();
    return static_cast<int>(runs_.size());
}

int Animator::GetLayerIndex(std::string_view name) {
    Ensure();
    return built_ ? built_->FindLayer(name) : -1;
}

// Reads the capped history, so on a long run the earliest states are missing.
std::vector<std::string> Animator::StatesEntered(int layer) const {
    std::vector<std::string> out;
    for (auto& e : history)
        if (e.layer == layer) out.push_back(e.state);
    return out;
}

// The exit time and all conditions must hold together. It changes nothing; Update clears the
// triggers once the transition is really taken.
bool Animator::Met(const Data::Transition& t, const LayerRun& run, int li) const {
    if (t.hasExitTime) {
        const auto& s = built_->layers[li].states[run.state];
        // With an exit time of 0.5, a looping state going from 0.45 to 0.55 takes the floor from
        // -1 to 0 and passes; from 0.55 to 0.65 it stays 0. The next pass comes at 1.5. The small
        // margin absorbs rounding in the summed frame steps.
        const double now = Normalized(run, li), e = t.exitTime;
        // A looping state passes an exit time below 1 once every loop; anything else passes it
        // once and stays past it.
        const bool passed = s.loop && e < 1
                                ? std::floor(now - e + 1e-9) > std::floor(run.previous - e + 1e-9)
                                : now >= e - 1e-9;
        if (!passed) return false;
    }
    for (auto& c : t.conditions) {
        const double v = parameters[c.parameter].value;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::Set:
                ok = v != 0;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.value;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.value;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.value;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.value;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Update() {
    Ensure();
    if (!built_) return;
    // The animator's speed scales states and fades alike; a state's own speed scales only its
    // time. With a speed of 2, a state speed of 0.5 and a 0.02 s frame, the state moves 0.02 s and
    // the fade 0.04 s.
    const double dt = Time::deltaTime * speed;
    for (int li = 0; li < static_cast<int>(runs_.size()); ++li) {
        LayerRun& run = runs_[li];
        // Reached when the controller was replaced after OnEnable: Ensure has just built fresh
        // layers that nothing has entered.
        if (!run.entered) Enter(li, run.state, 0, 0, "default");
        const auto& layer = built_->layers[li];
        // Must be taken before time moves, as Met compares it with the new value to see an exit
        // time being crossed. It is refreshed during a fade too, so a looping state that crosses
        // its exit time then has to wait for the next lap.
        run.previous = Normalized(run, li);
        // A state entered this frame starts moving next frame, whether it was entered by a
        // component that updates before this one or after it.
        const double step = run.enteredFrame == Time::frameCount ? 0 : dt;
        run.time += step * layer.states[run.state].speed;
        bool fading = false;
        if (run.fadingFrom >= 0) {
            run.fromTime += step * layer.states[run.fadingFrom].speed;
            run.fadeElapsed += step;
            fading = run.fadeElapsed < run.fadeDuration - Time::kEpsilon;
            // The frame that ends a fade already looks at transitions.
            if (!fading) run.fadingFrom = -1;
        }
        // "Any State" transitions first, then those of the current state, each in file order;
        // a cross-fade holds them all back until it ends.
        for (int pass = fading ? 2 : 0; pass < 2; ++pass)
            for (auto& t : layer.transitions) {
                if (pass == 0 ? t.from != Data::kAnyState : t.from != run.state) continue;
                if (pass == 0 && t.to == run.state && !t.canTransitionToSelf) continue;
                if (!Met(t, run, li)) continue;
                // Triggers are cleared only here, after every condition held; a transition that
                // fails on another condition leaves its trigger set.
                for (auto& c : t.conditions)
                    if (c.mode == AnimatorConditionMode::Set) parameters[c.parameter].value = 0;
                Enter(li, t.to, 0, t.duration, "transition");
                // Ends the outer loop as well, so a layer takes at most one transition a frame.
                // Without it the next pass would test the state just entered.
                pass = 2;
                break;
            }
        ApplyPose(li);
    }
}

// Does not call Ensure, being const, so it describes the controller last built. `out` is untouched
// on false, and its pointers lead into that controller's data, so they should be fetched anew
// rather than stored.
bool Animator::GetPlaying(int layer, Playing& out) const {
    if (!built_ || layer < 0 || layer >= static_cast<int>(runs_.size())) return false;
    const LayerRun& run = runs_[layer];
    if (!run.entered) return false;
    const auto& states = built_->layers[layer].states;
    out = {};
    out.state = &states[run.state];
    out.time = run.time;
    if (run.fadingFrom >= 0 && run.fadeDuration > 0) {
        out.from = &states[run.fadingFrom];
        out.fromTime = run.fromTime;
        // 0.1 s into a 0.4 s fade gives 0.25 for the current state. Without a fade the default
        // weight of 1 stays.
        out.weight = static_cast<float>(std::clamp(run.fadeElapsed / run.fadeDuration, 0.0, 1.0));
    }
    return true;
}

// Writes the shared transform, so where two layers pose the same part, the later layer wins.
void Animator::ApplyPose(int li) {
    const LayerRun& run = runs_[li];
    const auto& state = built_->layers[li].states[run.state];
    if (!state.hasPose()) return;
    // Stops at 1, so position and rotation reach their target after one length and stay there,
    // even when the state loops.
    const float f = static_cast<float>(std::clamp(run.time / state.length, 0.0, 1.0));
    if (state.position)
        transform().SetLocalPosition(glm::mix(run.poseFromPosition, *state.position, f));
    if (state.rotation)
        transform().SetLocalRotation(
            glm::slerp(run.poseFromRotation, math::Euler(*state.rotation), f));
    if (state.pulse > 0) {
        // Smooth at both ends of each length, so a looping state breathes without a jump.
        const double phase = run.time / state.length;
        // 0 at the start, 1 at half a length and 0 again at its end: a pulse of 0.1 swells the
        // scale to 1.1 times and back. The phase is not clamped, so the pulse goes on in every
        // further length.
        const float swell = static_cast<float>(0.5 - 0.5 * std::cos(phase * 2 * M_PI));
        transform().SetLocalScale(run.poseFromScale * (1 + state.pulse * swell));
    }
}

BB_REGISTER(Animator, "Animator") {
    type.Field("controller", &Animator::controller);
    type.Field("speed", &Animator::speed);
    type.State("currentStates", &Animator::currentStates);
    type.State("parameters", &Animator::parameters);
    type.State("history", &Animator::history);
    // Play has two overloads, so the cast is needed to pick the one that takes just a name.
    type.Op("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
    type.Op("SetTrigger", &Animator::SetTrigger);
    type.Op("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace bb
