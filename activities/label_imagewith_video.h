#pragma once
// Labelling with descriptions: as LabeImage, and each right drop brings up the picture's
// description, a short moving picture with its spoken description in the chosen language.
#include <vector>

#include "activities/labe_image.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/assets.h"
#include "platform/ui/image.h"

namespace brumbolt {

class LabelImagewithVideo : public LabeImage {
  public:
    std::vector<bb::AudioClip> DescriptionEnglishAudio;  // one per picture
    std::vector<bb::AudioClip> DescriptionArabicAudio;   // one per picture
    bb::Ref<bb::Image> DescriptionImage;
    std::vector<bb::Asset> DescriptionSprites;  // one per picture

    void Slotted() override;

  private:
    bb::Routine PlayDescription(int index);
};

}  // namespace brumbolt
