#include "platform/anim/animation.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace bb {

BB_STRUCT(AnimationClip, "AnimationClip") {
    s.Field("name", &AnimationClip::name);
    s.Field("length", &AnimationClip::length);
    s.Field("loop", &AnimationClip::loop);
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::Play() {
    if (clips.empty()) {
        const std::string line =
            "Animation on '" + gameObject().name() + "': there is no clip to play";
        if (warned_.insert(line).second) Debug::LogWarning(line);
        return false;
    }
    return Play(clips.front().name);
}

bool Animation::Play(const std::string& name) {
    if (!GetClip(name)) {
        const std::string line =
            "Animation on '" + gameObject().name() + "': clip '" + name + "' does not exist";
        if (warned_.insert(line).second) Debug::LogWarning(line);
        return false;
    }
    clip = name;
    time = 0;
    startedAt_ = Time::time;
    isPlaying = true;
    history.push_back(name);
    if (history.size() > kMaxHistory) history.erase(history.begin());
    return true;
}

void Animation::Stop() {
    isPlaying = false;
    time = 0;
}

void Animation::Stop(const std::string& name) {
    if (IsPlaying(name)) Stop();
}

// A copy reads its original's run state back with its fields; it starts from rest instead.
void Animation::Awake() {
    isPlaying = false;
    clip.clear();
    time = 0;
    history.clear();
}

void Animation::OnEnable() {
    if (playAutomatically && !clips.empty()) Play();
}

void Animation::Update() {
    if (!isPlaying) return;
    const AnimationClip* c = GetClip(clip);
    if (!c) {  // the clip list was changed under it
        Stop();
        return;
    }
    // From the start time rather than adding frame times, so a clip started by a component
    // that updates before or after this one runs the same frames.
    time = Time::time - startedAt_;
    if (c->loop) {
        if (c->length > 0) time = std::fmod(time, static_cast<double>(c->length));
    } else if (time >= c->length - Time::kEpsilon) {
        isPlaying = false;
        time = c->length;
    }
}

BB_REGISTER(Animation, "Animation") {
    type.Field("clips", &Animation::clips);
    type.Field("playAutomatically", &Animation::playAutomatically);
    type.State("isPlaying", &Animation::isPlaying);
    type.State("clip", &Animation::clip);
    type.State("time", &Animation::time);
    type.State("history", &Animation::history);
    type.Op("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play));
    type.Op("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

}  // namespace bb
