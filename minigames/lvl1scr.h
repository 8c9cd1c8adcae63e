#pragma once
// Dresses a level's characters: each listed material gets the texture at the same place in the
// second list when the scene starts.
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"

namespace brumbolt {

class lvl1scr : public bb::Behaviour {
  public:
    std::vector<bb::MaterialRef> chmats;
    std::vector<bb::Asset> chtexts;

    void Start() override;
};

}  // namespace brumbolt
