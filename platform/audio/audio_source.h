#pragma once
// A source of sound on an object: its own clip (Play, Stop, Pause) and any number of
// one-shots on top, which overlap each other and the clip. Time is game time: sounds stand
// still while the game is paused. Each request goes to the audio service (audio.h), which
// keeps it and passes it to the mixer.
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace bb {

class AudioSource : public Behaviour {
  public:
    AudioClip clip;
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source is switched on

    float volume() const { return volume_; }
    void SetVolume(float v);  // kept within 0..1

    // Set by the source as it plays; read them, do not set them. isPlaying counts one-shots.
    bool isPlaying = false;
    double time = 0;  // seconds into `clip`

    // Plays `clip` from the start; a paused source resumes instead.
    void Play();
    void Stop();   // the clip and every one-shot
    void Pause();  // the clip; one-shots play out
    void UnPause();
    void PlayOneShot(const AudioClip& c, float volumeScale = 1);
    bool isPaused() const { return paused_; }
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

    ~AudioSource() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct OneShot {
        AudioBackend::Voice voice;
        double endsAt;
    };
    void Refresh();
    void Resume();
    void Request(const char* what, const AudioClip* c, float vol, bool played);
    bool Refuse(const char* what, const AudioClip* c, float vol);
    void Silence();
    double Elapsed() const;

    float volume_ = 1;
    AudioBackend::Voice voice_ = 0;  // of `clip`; 0 when it is not playing
    bool paused_ = false;
    double startedAt_ = 0, pausedAt_ = 0;
    std::vector<OneShot> oneShots_;
    std::set<std::string> warned_;
};

}  // namespace bb
