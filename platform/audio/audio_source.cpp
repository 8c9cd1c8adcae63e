/*
 * Tracks in game time what a source is playing, without asking the mixer. Each public request is
 * recorded first, then changes the source's own voice or its one-shots, tells the backend, and
 * ends in Refresh, which works out isPlaying and time again. Update calls Refresh every frame, and
 * that is how a sound is found to be over.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace bb {

AudioSource::~AudioSource() {
    // The mixer knows voices only by number, so they must be stopped before the source that holds
    // the numbers is gone.
    Silence();
}

void AudioSource::SetVolume(float v) {
    // NaN and infinities become 0. One-shots already playing keep the volume they started with.
    volume_ = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    if (voice_) Audio::backend().SetVolume(voice_, volume_);
}

void AudioSource::Request(const char* what, const AudioClip* c, float vol, bool played) {
    Audio::Record(
        {gameObject().path(), c ? c->asset.path : std::string(), what, Time::time, vol, played});
}

// A designer's slip (no clip, a source left switched off) is said once per source, not every
// time the game asks again.
bool AudioSource::Refuse(const char* what, const AudioClip* c, float vol) {
    // Being switched off is checked first, so a disabled source without a clip reports only that.
    std::string why;
    if (!isActiveAndEnabled())
        why = "cannot play while it is switched off";
    else if (!c || !*c)
        why = std::string(what) + " was called with no clip";
    else
        return false;
    Request(what, c, vol, false);
    const std::string line = "AudioSource on '" + gameObject().name() + "': " + why;
    if (warned_.insert(line).second) Debug::Log(line);
    return true;
}

double AudioSource::Elapsed() const {
    return paused_ ? pausedAt_ : Time::time - startedAt_;
}

void AudioSource::Play() {
    // A paused source resumes before Refuse is asked, and the request is still recorded as a Play.
    if (paused_ && voice_) {
        Request("Play", &clip, volume_, true);
        Resume();
        return;
    }
    if (Refuse("Play", &clip, volume_)) return;
    // Starting again replaces the clip's voice; one-shots are left alone.
    if (voice_) Audio::backend().Stop(voice_);
    voice_ = Audio::NewVoice();
    paused_ = false;
    startedAt_ = Time::time;
    Request("Play", &clip, volume_, true);
    Audio::backend().Play(voice_, clip, volume_, loop, 0);
    Refresh();
}

void AudioSource::Stop() {
    Request("Stop", &clip, volume_, true);
    Silence();
    Refresh();
}

void AudioSource::Pause() {
    Request("Pause", &clip, volume_, true);
    // The request is on record by now even if there is nothing to pause. A second pause must not
    // overwrite pausedAt_.
    if (!voice_ || paused_) return;
    pausedAt_ = Elapsed();
    paused_ = true;
    Audio::backend().Pause(voice_);
    Refresh();
}

void AudioSource::UnPause() {
    Request("UnPause", &clip, volume_, true);
    Resume();
}

void AudioSource::Resume() {
    if (!voice_ || !paused_) return;
    // Moves the start forward by the time spent paused. Paused 0.5 s in and resumed at time 1.5,
    // the start becomes 1.0, so Elapsed gives 0.5 again.
    startedAt_ = Time::time - pausedAt_;
    paused_ = false;
    Audio::backend().Resume(voice_);
    Refresh();
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    const float vol = volume_ * std::clamp(volumeScale, 0.0f, 1.0f);
    if (Refuse("PlayOneShot", &c, vol)) return;
    const auto v = Audio::NewVoice();
    oneShots_.push_back({v, Time::time + c.length});
    Request("PlayOneShot", &c, vol, true);
    Audio::backend().Play(v, c, vol, false, 0);
    Refresh();
}

// A copy reads its original's isPlaying back with its fields; a copy has not played yet.
void AudioSource::Awake() {
    Refresh();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Switching a source off silences it, as switching it off in the editor does.
void AudioSource::OnDisable() {
    Silence();
    Refresh();
}

void AudioSource::Update() {
    Refresh();
}

void AudioSource::Silence() {
    if (voice_) Audio::backend().Stop(voice_);
    for (auto& s : oneShots_) Audio::backend().Stop(s.voice);
    voice_ = 0;
    paused_ = false;
    oneShots_.clear();
}

// The tolerance keeps rounding in summed frame times from holding a sound one frame too long.
void AudioSource::Refresh() {
    const double now = Time::time;
    // Finished voices end on their own in the mixer; here they are only forgotten.
    std::erase_if(oneShots_, [&](const OneShot& s) { return now >= s.endsAt - Time::kEpsilon; });
    time = 0;
    if (voice_) {
        const double e = Elapsed();
        if (loop) {
            // A loop never ends by itself: 2.0 s into a 1.5 s clip reads as 0.5. A clip of length
            // 0 would make fmod return NaN, hence the check.
            time = clip.length > 0 ? std::fmod(e, clip.length) : 0;
        } else if (e >= clip.length - Time::kEpsilon) {
            voice_ = 0;
            paused_ = false;
        } else {
            time = e;
        }
    }
    isPlaying = (voice_ && !paused_) || !oneShots_.empty();
}

BB_REGISTER(AudioSource, "AudioSource") {
    type.Field("clip", &AudioSource::clip);
    type.Property(
        "volume", [](AudioSource& s) { return s.volume(); },
        [](AudioSource& s, float v) { s.SetVolume(v); });
    type.Field("loop", &AudioSource::loop);
    type.Field("playOnAwake", &AudioSource::playOnAwake);
    type.State("isPlaying", &AudioSource::isPlaying);
    type.State("time", &AudioSource::time);
    type.Op("Play", &AudioSource::Play);
    type.Op("Stop", &AudioSource::Stop);
    type.Op("Pause", &AudioSource::Pause);
    type.Op("UnPause", &AudioSource::UnPause);
}

}  // namespace bb
