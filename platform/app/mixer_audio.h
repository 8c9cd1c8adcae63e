#pragma once
// Sound out of the speakers through SDL2_mixer. When the machine has no sound device the game
// stays silent with one log line and plays on: sound is never a reason to stop.
#include <map>
#include <string>

#include "platform/audio/audio.h"

struct Mix_Chunk;

namespace bb {

class MixerAudio : public AudioBackend {
  public:
    MixerAudio();
    ~MixerAudio() override;
    bool open() const { return open_; }
    void Suspend(bool suspended);  // the window lost focus or went to the background

    void Play(Voice v, const AudioClip& clip, float volume, bool loop, double offset) override;
    void Stop(Voice v) override;
    void Pause(Voice v) override;
    void Resume(Voice v) override;
    void SetVolume(Voice v, float volume) override;
    void SetMasterVolume(float volume) override;

  private:
    Mix_Chunk* Chunk(const AudioClip& clip);
    int ChannelOf(Voice v);
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<Voice, int> channels_;
};

}  // namespace bb
