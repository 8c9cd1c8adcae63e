/*
 * Plays each voice on an SDL_mixer channel and notes which one in channels_. Loaded files stay in
 * chunks_ until the destructor, failures included as null, so a file that cannot load is logged
 * once. Play finds the chunk, stops the voice's former sound and takes a free channel. While open_
 * is false Play does nothing, so no voice gets a channel and the other voice calls find none to
 * act on.
 */
#include "platform/app/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/log.h"

namespace bb {

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Debug::Log(std::string("No sound: ") +
                   (Mix_GetError()[0] ? Mix_GetError() : SDL_GetError()) +
                   "; the game plays on silently");
        return;
    }
    Mix_AllocateChannels(32);
    open_ = true;
}

MixerAudio::~MixerAudio() {
    if (open_) {
        // Halted first, so that no channel is playing a chunk as it is freed.
        Mix_HaltChannel(-1);
        for (auto& [file, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Suspend(bool suspended) {
    if (!open_) return;
    if (suspended)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

Mix_Chunk* MixerAudio::Chunk(const AudioClip& clip) {
    auto it = chunks_.find(clip.file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(clip.file.c_str());
    if (!c) Debug::Log("Cannot play " + clip.file + ": " + Mix_GetError());
    return chunks_[clip.file] = c;
}

int MixerAudio::ChannelOf(Voice v) {
    auto it = channels_.find(v);
    if (it == channels_.end()) return -1;
    // A channel that finished has been handed to another sound since: the voice is over.
    return it->second;
}

void MixerAudio::Play(Voice v, const AudioClip& clip, float volume, bool loop, double /*offset*/) {
    if (!open_ || clip.file.empty()) return;
    Mix_Chunk* c = Chunk(clip);
    if (!c) return;
    // Comes after the load: a clip that cannot be loaded leaves the voice's former sound playing.
    Stop(v);
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy: this sound is dropped, the game goes on
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // The channel may have finished an older voice's sound. If that entry stayed, a later Stop on
    // the old voice would silence this one.
    for (auto it = channels_.begin(); it != channels_.end();)
        it = it->second == ch ? channels_.erase(it) : std::next(it);
    channels_[v] = ch;
}

void MixerAudio::Stop(Voice v) {
    int ch = ChannelOf(v);
    if (ch >= 0) Mix_HaltChannel(ch);
    channels_.erase(v);
}

void MixerAudio::Pause(Voice v) {
    if (int ch = ChannelOf(v); ch >= 0) Mix_Pause(ch);
}

void MixerAudio::Resume(Voice v) {
    if (int ch = ChannelOf(v); ch >= 0) Mix_Resume(ch);
}

void MixerAudio::SetVolume(Voice v, float volume) {
    if (int ch = ChannelOf(v); ch >= 0)
        Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace bb

namespace bb {
void MixerAudio::SetMasterVolume(float volume) {
    // Adding a half rounds to the nearest step: 0.7 of 128 is 89.6 and becomes 90.
    if (open_) Mix_MasterVolume(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}
}  // namespace bb
