/*
 * Keeps the slider, the master volume and the stored value in step. Start sends the stored value
 * to the sound and the slider, and Changed carries a move back to the sound and the store.
 */
#include "frontend/volume_setting.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/registry.h"
#include "platform/store/settings_store.h"

using namespace bb;

namespace brumbolt {

float VolumeSetting::Stored() {
    if (!PlayerPrefs::HasKey(kKey)) return 1;
    const float v = PlayerPrefs::GetFloat(kKey, 1);
    // Written as v >= 0 so that NaN, which fails the comparison, also gives full volume. 7 and -2
    // both give 1, while 0 stays silent.
    return v >= 0 ? std::min(v, 1.0f) : 1.0f;
}

void VolumeSetting::Apply() {
    Audio::SetMasterVolume(Stored());
}

void VolumeSetting::Start() {
    Apply();
    // Set without notifying, and before the listener is added, so that placing the handle does not
    // write the store.
    slider->SetValueWithoutNotify(Stored());
    slider->onValueChanged.AddListener([this] { Changed(); }, this);
}

void VolumeSetting::Changed() {
    const float v = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
    Audio::SetMasterVolume(v);
    PlayerPrefs::SetFloat(kKey, v);
}

BB_REGISTER(VolumeSetting, "VolumeSetting") {
    type.Field("slider", &VolumeSetting::slider);
    type.Op("Changed", &VolumeSetting::Changed);
}

}  // namespace brumbolt
