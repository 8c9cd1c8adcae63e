/*
 * Counts right drops, finds the dropped picture by name, and runs a coroutine that shows and
 * speaks its description. The position found in Draggables also picks the sprite and the clip, so
 * these lists must share one order. Completion is tested when a description ends, not at the drop.
 */
#include "activities/label_imagewith_video.h"

#include "activities/slot_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void LabelImagewithVideo::Slotted() {
    RightDecisions += 1;
    const std::string& dropped = SlotHandler::SlottedObject->name();
    for (size_t i = 0; i < Draggables.size(); ++i) {
        if (Draggables[i]->name() != dropped) continue;
        Debug::Log("IN iF");
        StartCoroutine(PlayDescription(static_cast<int>(i)));
        return;
    }
}

Routine LabelImagewithVideo::PlayDescription(int index) {
    Debug::Log("IN PLayDescritption");
    DescriptionImage->sprite = DescriptionSprites.at(index);
    DescriptionImage->gameObject().SetActive(true);
    // Any other language leaves this null, which skips both the sound and the wait.
    const std::vector<AudioClip>* clips = Language == "English"  ? &DescriptionEnglishAudio
                                          : Language == "Arabic" ? &DescriptionArabicAudio
                                                                 : nullptr;
    if (clips) {
        const AudioClip clip = clips->at(index);
        AudioSource& voice = *gameObject().GetComponent<AudioSource>();
        voice.clip = clip;
        voice.Play();
        // Keeps the picture up for the length of the clip.
        co_await Wait(clip.length);
    }
    DescriptionImage->gameObject().SetActive(false);
    // With four draggables, the fourth right drop makes the count 4, and the end of its
    // description calls Complete().
    if (RightDecisions == static_cast<int>(Draggables.size())) Complete();
}

BB_REGISTER(LabelImagewithVideo, "LabelImagewithVideo") {
    type.Base<LabeImage>();
    type.Field("DescriptionEnglishAudio", &LabelImagewithVideo::DescriptionEnglishAudio);
    type.Field("DescriptionArabicAudio", &LabelImagewithVideo::DescriptionArabicAudio);
    type.Field("DescriptionImage", &LabelImagewithVideo::DescriptionImage);
    type.Field("DescriptionSprites", &LabelImagewithVideo::DescriptionSprites);
    type.Op("Slotted", &LabelImagewithVideo::Slotted);
}

}  // namespace brumbolt
