#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace bb {

void ParticleSystem::Play() {
    isPlaying = true;
    time = 0;
    startedAt_ = Time::time;
}

void ParticleSystem::Stop() {
    isPlaying = false;
    time = 0;
}

// A copy reads its original's run state back with its fields; it starts from rest instead.
void ParticleSystem::Awake() {
    Stop();
}

// A template copy starts its effect as it appears, as effect templates are made to.
void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
}

void ParticleSystem::Update() {
    Refresh();
}

void ParticleSystem::Refresh() {
    if (!isPlaying) return;
    const double elapsed = Time::time - startedAt_;
    if (loop) {
        time = duration > 0 ? std::fmod(elapsed, static_cast<double>(duration)) : 0;
    } else if (elapsed >= duration - Time::kEpsilon) {
        Stop();
    } else {
        time = elapsed;
    }
}

BB_REGISTER(ParticleSystem, "ParticleSystem") {
    type.Field("duration", &ParticleSystem::duration);
    type.Field("loop", &ParticleSystem::loop);
    type.Field("playOnAwake", &ParticleSystem::playOnAwake);
    type.Field("color", &ParticleSystem::color);
    type.State("isPlaying", &ParticleSystem::isPlaying);
    type.State("time", &ParticleSystem::time);
    type.Op("Play", &ParticleSystem::Play);
    type.Op("Stop", &ParticleSystem::Stop);
}

}  // namespace bb
