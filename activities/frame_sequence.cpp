/*
 * Swaps the sprite of an image to play a looping clip, which it picks by comparing the sprite
 * found there with each clip's first frame.
 */
#include "activities/frame_sequence.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/core/time.h"

using namespace bb;

namespace brumbolt {

void FrameSequence::LateUpdate() {
    Image& target = *image;
    if (target.sprite != shown_) {  // someone else put a picture up: its clip starts over
        playing_ = nullptr;
        for (const auto& clip : clips)
            if (!clip.empty() && clip.front() == target.sprite) playing_ = &clip;
        started_ = Time::time;
        shown_ = target.sprite;
    }
    if (!playing_ || framesPerSecond <= 0) return;
    // The frame follows from elapsed time, so slow updates skip frames instead of slowing the
    // clip: 0.5 seconds at 8 per second is frame 4, or 1 in a clip of three.
    const double frames = std::floor((Time::time - started_) * framesPerSecond);
    const size_t frame = static_cast<size_t>(frames) % playing_->size();
    target.sprite = shown_ = (*playing_)[frame];
}

BB_REGISTER(FrameSequence, "FrameSequence") {
    type.Base<Behaviour>();
    type.Field("image", &FrameSequence::image);
    type.Field("clips", &FrameSequence::clips);
    type.Field("framesPerSecond", &FrameSequence::framesPerSecond);
}

}  // namespace brumbolt
