#pragma once
// The keyboard texture picker: T steps through `textures`, V keeps the current one under
// "newTop". The pick is put on the monster as it is made, on the renderers of `playerparts`
// (each gets a material of its own, so the look lasts for the scene and touches nothing else);
// with `playerparts` empty the picker only counts and stores.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"

namespace brumbolt {

class textureforplayer : public bb::Behaviour {
  public:
    std::vector<bb::Asset> textures;
    int32_t currentTexture = 0;
    std::string thisOne;  // kept for the editor; nothing reads it
    std::vector<bb::Ref<bb::GameObject>> playerparts;

    static constexpr const char* kKey = "newTop";

    void Start() override;
    void Update() override;

  private:
    void Wear();
};

}  // namespace brumbolt
