/*
 * Wears one texture from a list on a set of parts, at the start and again after each T press.
 * Update changes the index and Wear applies it, so both paths share one range check.
 */
#include "presentation/textureforplayer.h"

#include "platform/core/input.h"
#include "platform/core/registry.h"
#include "platform/render/renderer.h"
#include "platform/store/settings_store.h"

using namespace bb;

namespace brumbolt {

void textureforplayer::Start() {
    Wear();
}

void textureforplayer::Update() {
    if (Input::GetKeyDown("T") && !textures.empty()) {
        // In 64 bits and kept from 0 up, whatever number the editor left in it.
        const int64_t n = static_cast<int64_t>(textures.size());
        // With three textures, 2 steps to 0, and -5 gives -4 % 3 = -1, then 2.
        currentTexture = static_cast<int32_t>(((int64_t{currentTexture} + 1) % n + n) % n);
        Wear();
    }
    // Runs after the T step, so both keys in one frame store the new index.
    if (Input::GetKeyDown("V")) PlayerPrefs::SetInt(kKey, currentTexture);
}

void textureforplayer::Wear() {
    // An index outside the list, or an empty list, leaves the parts as they are.
    if (currentTexture < 0 || static_cast<size_t>(currentTexture) >= textures.size()) return;
    for (auto& part : playerparts)
        part->GetComponent<Renderer>()->material()->mainTexture = textures[currentTexture];
}

BB_REGISTER(textureforplayer, "textureforplayer") {
    type.Field("textures", &textureforplayer::textures);
    type.Field("currentTexture", &textureforplayer::currentTexture);
    type.Field("thisOne", &textureforplayer::thisOne);
    type.Field("playerparts", &textureforplayer::playerparts);
}

}  // namespace brumbolt
