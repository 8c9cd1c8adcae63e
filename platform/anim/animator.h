#pragma once
// The animation controller on an object: it plays the states of its controller
// (animator_controller.h), layer by layer, and moves between them on its parameters. There are
// no bones here; what it keeps is which state each layer is in, how far into it, and the
// parameters, which is what the game reads and what the window will pose models from.
//
// Play and CrossFade take effect at once: the named state is the current one from the call
// on, and a cross-fade only says for how long the state before still blends in (IsInTransition).
// Transitions are looked at once per frame, in Update, after time has moved on; while a
// cross-fade runs none is taken, and a trigger set meanwhile waits for it. A trigger stays set
// until a transition uses it or ResetTrigger clears it.
//
// Names the controller does not have (a parameter, a state, a layer) are a designer's slip:
// the call does nothing and the animator says so in one developer line, once per name, so a
// value set every frame does not bury the log.
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/engine.h"

namespace bb {

struct AnimatorStateEntry {
    int layer = 0;
    std::string state;
    double time = 0;    // game time
    std::string cause;  // "default", "Play", "CrossFade" or "transition"
};

struct AnimatorParameterValue {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    double value = 0;  // bools and triggers 0 or 1
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // 1 = one length; keeps growing past it (looping or not)
    float length = 0;          // seconds
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Behaviour {
  public:
    AnimatorController controller;
    float speed = 1;

    // Kept by the animator; read them, do not set them.
    std::vector<std::string> currentStates;  // per layer
    std::vector<AnimatorParameterValue> parameters;
    std::vector<AnimatorStateEntry> history;  // states entered, the latest kMaxHistory
    static constexpr size_t kMaxHistory = 256;

    // Layer -1 means the first layer that has the state; a state may also be named
    // "Layer.State". Without a time, a state that is already current goes on where it is;
    // with one (normalised) it starts again from there.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(const std::string& state);
    void Play(const std::string& state, int layer, float normalizedTime = kKeepTime);
    // `normalizedDuration` is a share of the current state's length.
    void CrossFade(const std::string& state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    void CrossFadeInFixedTime(const std::string& state, float seconds, int layer = -1,
                              float fixedTimeOffset = 0);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    bool GetBool(const std::string& name);  // also tells whether a trigger is set
    int GetInteger(const std::string& name);
    float GetFloat(const std::string& name);
    bool HasParameter(std::string_view name);

    std::string GetCurrentStateName(int layer = 0);
    bool IsInState(std::string_view state, int layer = 0);
    bool IsInTransition(int layer = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0);
    int layerCount();
    int GetLayerIndex(std::string_view name);  // -1 when absent
    // The states entered on one layer, oldest first.
    std::vector<std::string> StatesEntered(int layer = 0) const;

    // What a layer plays for a model to be posed from: the current state's clip and its time in
    // seconds, and while a cross-fade runs, the state it fades from, its time and the share of
    // the current one (0 to 1). False when the layer has not started.
    struct Playing {
        const AnimatorControllerData::State* state = nullptr;
        double time = 0;
        const AnimatorControllerData::State* from = nullptr;
        double fromTime = 0;
        float weight = 1;
    };
    bool GetPlaying(int layer, Playing& out) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    struct LayerRun {
        int state = 0;
        double time = 0;      // seconds into the state
        double previous = 0;  // normalised time before this frame's step
        int fadingFrom = -1;
        double fromTime = 0;  // seconds into the state faded from
        double fadeElapsed = 0, fadeDuration = 0;
        bool entered = false;
        long long enteredFrame = -1;
        Vector3 poseFromPosition{0, 0, 0};  // where a posed state set out from
        Quaternion poseFromRotation{1, 0, 0, 0};
        Vector3 poseFromScale{1, 1, 1};
    };
    void ApplyPose(int li);
    void Ensure();
    bool Locate(const std::string& state, int layer, int& li, int& si);
    bool LayerOk(int layer);
    void Enter(int li, int si, double seconds, double fade, const char* cause);
    void CrossFadeSeconds(const std::string& state, int layer, double fade, double offset,
                          bool normalised);
    double Normalized(const LayerRun& run, int li) const;
    bool Met(const AnimatorControllerData::Transition& t, const LayerRun& run, int li) const;
    AnimatorParameterValue* Param(const std::string& name, AnimatorParameterType want,
                                  bool triggerReads);
    void Warn(const std::string& what);

    std::shared_ptr<const AnimatorControllerData> built_;  // what the run state was made for
    std::vector<LayerRun> runs_;
    std::set<std::string> warned_;
};

}  // namespace bb
