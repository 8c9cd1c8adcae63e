#pragma once
// The level's interface sounds, each played once on one source so that they overlap rather
// than cut each other off.
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace brumbolt {

class AudioManager : public bb::Behaviour {
  public:
    static bb::Ref<AudioManager> instance;

    bb::Ref<bb::AudioSource> SoundManagerGameObject;  // plays every PlaySound
    bb::Ref<bb::AudioSource> MusicManagerGameObject;  // nothing plays on it yet
    bb::AudioClip Click;
    bb::AudioClip Win;
    bb::AudioClip Lose;
    bb::AudioClip popUpSound;
    bb::AudioClip TaskSound;
    bb::AudioClip correct;
    bb::AudioClip wrong;

    // An unset clip plays nothing: levels leave the sounds they do not need empty.
    void PlaySound(const bb::AudioClip& clip);

    void Start() override;
};

}  // namespace brumbolt
