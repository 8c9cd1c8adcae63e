#pragma once
// Sends a fighting level's enemies in waves: each wave is a group of enemies, kept inactive
// until its turn. The next wave comes when every enemy of the last one is down, or when the
// last one has fought for `maxWaveTime` seconds, whichever is first. The first wave waits for
// play to begin: for the HUD to be shown (after the level's description and OK).
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace brumbolt {

class EnemyWaves : public bb::Behaviour {
  public:
    std::vector<bb::Ref<bb::GameObject>> waves;
    bb::Ref<bb::Canvas> hud;   // empty: the first wave's delay counts from the start
    float firstWaveDelay = 1;  // seconds from the level's start to the first wave
    float maxWaveTime = 25;    // seconds before the next wave comes anyway

    int sent = 0;  // waves sent so far

    void Start() override;

  private:
    bb::Routine Send();
    bool Cleared(const bb::GameObject& wave) const;
};

}  // namespace brumbolt
