/*
 * Plays one-shot clips through a single source, and publishes the component in a static reference
 * so that other code can reach it without a scene link.
 */
#include "level/audio_manager.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

Ref<AudioManager> AudioManager::instance;

void AudioManager::Start() {
    // The reference is set only once Start runs. If several are started, the last one to start
    // takes it over.
    instance = this;
}

void AudioManager::PlaySound(const AudioClip& clip) {
    // Checked first, so an unset clip never touches the source.
    if (!clip) return;
    SoundManagerGameObject->PlayOneShot(clip);
}

BB_REGISTER(AudioManager, "AudioManager") {
    type.Static("instance", &AudioManager::instance);
    type.Field("SoundManagerGameObject", &AudioManager::SoundManagerGameObject);
    type.Field("MusicManagerGameObject", &AudioManager::MusicManagerGameObject);
    type.Field("Click", &AudioManager::Click);
    type.Field("Win", &AudioManager::Win);
    type.Field("Lose", &AudioManager::Lose);
    type.Field("popUpSound", &AudioManager::popUpSound);
    type.Field("TaskSound", &AudioManager::TaskSound);
    type.Field("correct", &AudioManager::correct);
    type.Field("wrong", &AudioManager::wrong);
}

}  // namespace brumbolt
