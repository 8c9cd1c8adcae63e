#pragma once
// The audio service: where sources send their requests. Every request is kept in order, so
// tests and the headless runner can read back what would have been heard; the backend, when one
// is set (the window's mixer), plays them. Without one the game is silent.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace bb {

// What a mixer implements. A voice is one sound playing: a source's own clip or one of its
// one-shots. Calls come from the main thread.
class AudioBackend {
  public:
    using Voice = uint64_t;
    virtual ~AudioBackend() = default;
    virtual void Play(Voice, const AudioClip&, float /*volume*/, bool /*loop*/, double /*offset*/) {
    }
    virtual void Stop(Voice) {}
    virtual void Pause(Voice) {}
    virtual void Resume(Voice) {}
    virtual void SetVolume(Voice, float /*volume*/) {}
    // Everything the game plays, scaled by the player's volume setting (0..1).
    virtual void SetMasterVolume(float /*volume*/) {}
};

struct AudioRequest {
    std::string source;   // the path of the source's object
    std::string clip;     // the clip's asset path; empty when there was none
    std::string request;  // "Play", "PlayOneShot", "Stop", "Pause" or "UnPause"
    double time = 0;      // game time
    float volume = 0;     // what it plays at, source volume times any one-shot scale
    bool played = false;  // false when refused: no clip, or the source is switched off
};

class Audio {
  public:
    static void SetBackend(AudioBackend* backend);  // null: silent
    static AudioBackend& backend();
    // The player's volume, kept within 0..1 and passed to whichever backend is set. Requests
    // keep their own volumes: the setting scales only what comes out of the speakers.
    static void SetMasterVolume(float volume);
    static float masterVolume();

    static const std::deque<AudioRequest>& requests();
    static size_t Count(std::string_view request, std::string_view clip = {});
    static void ClearRequests();
    // How many sounds have started since the program began (refused requests do not count): a
    // caller compares it before and after a step to learn whether that step made a sound.
    static uint64_t startedCount();
    // A one-shot that belongs to no source (the interface's tap), recorded under `source`.
    static void PlayOneShot(const std::string& source, const AudioClip& clip, float volume = 1);

    // For sources.
    static void Record(AudioRequest r);
    static AudioBackend::Voice NewVoice();

    // A long run keeps the latest requests only.
    static constexpr size_t kMaxRequests = 10000;
};

}  // namespace bb
