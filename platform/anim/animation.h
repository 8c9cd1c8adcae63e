#pragma once
// The legacy animation player: a list of named clips, one playing at a time. Older props (a
// flag, a door) still use it instead of a controller.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace bb {

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
};

class Animation : public Behaviour {
  public:
    std::vector<AnimationClip> clips;  // the first is the one played by Play() and automatically
    bool playAutomatically = true;     // whenever the player is switched on

    // Kept by the player; read them, do not set them.
    bool isPlaying = false;
    std::string clip;                  // the clip playing, or the last one played
    double time = 0;                   // seconds into it
    std::vector<std::string> history;  // clips started, the latest kMaxHistory
    static constexpr size_t kMaxHistory = 256;

    // False (and one developer line) when there is no such clip. Starts it from the beginning.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(std::string_view name) const { return isPlaying && clip == name; }
    const AnimationClip* GetClip(std::string_view name) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    std::set<std::string> warned_;
    double startedAt_ = 0;
};

}  // namespace bb
