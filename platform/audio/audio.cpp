/*
 * Passes sounds to the current backend and keeps a bounded log of requests. PlayOneShot records
 * first, then plays on a fresh voice. The state is global to this file, and g_backend falls back
 * to a silent one, so callers need no null check.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <sstream>

#include "platform/core/event_log.h"
#include "platform/core/fresh_start.h"
#include "platform/core/time.h"

namespace bb {
namespace {
AudioBackend g_silent;
AudioBackend* g_backend = &g_silent;
std::deque<AudioRequest> g_requests;
AudioBackend::Voice g_nextVoice = 0;
float g_master = 1;
uint64_t g_started = 0;
}  // namespace

void Audio::SetBackend(AudioBackend* backend) {
    // The pointer is borrowed: a backend must stay alive until another replaces it. The new one is
    // told the current volume at once.
    g_backend = backend ? backend : &g_silent;
    g_backend->SetMasterVolume(g_master);
}

void Audio::SetMasterVolume(float volume) {
    g_master = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silent
    g_backend->SetMasterVolume(g_master);
}

float Audio::masterVolume() {
    return g_master;
}
AudioBackend& Audio::backend() {
    return *g_backend;
}

const std::deque<AudioRequest>& Audio::requests() {
    return g_requests;
}

size_t Audio::Count(std::string_view request, std::string_view clip) {
    size_t n = 0;
    for (auto& r : g_requests)
        if (r.request == request && (clip.empty() || r.clip == clip)) ++n;
    return n;
}

void Audio::ClearRequests() {
    g_requests.clear();
}

uint64_t Audio::startedCount() {
    return g_started;
}

void Audio::PlayOneShot(const std::string& source, const AudioClip& clip, float volume) {
    // An empty clip leaves no trace in the log either.
    if (!clip) return;
    const float vol = std::clamp(volume, 0.0f, 1.0f);
    Record({source, clip.asset.path, "PlayOneShot", Time::time, vol, true});
    g_backend->Play(NewVoice(), clip, vol, false, 0);
}

void Audio::Record(AudioRequest r) {
    // Other requests, and those not played, are logged below without counting as started.
    if (r.played && (r.request == "Play" || r.request == "PlayOneShot")) {
        ++g_started;
        std::ostringstream d;
        d << r.request << " " << r.clip << " on " << r.source << " at volume " << r.volume;
        EventLog::Record("sound", d.str());
    }
    g_requests.push_back(std::move(r));
    while (g_requests.size() > kMaxRequests) g_requests.pop_front();
}

AudioBackend::Voice Audio::NewVoice() {
    // Incremented before use, so the first voice is 1.
    return ++g_nextVoice;
}

namespace {
[[maybe_unused]] const bool kFresh = AddServiceReset([](const FreshStart&) {
    Audio::SetBackend(nullptr);
    Audio::ClearRequests();
    g_nextVoice = 0;
    g_master = 1;
});
}  // namespace

}  // namespace bb
