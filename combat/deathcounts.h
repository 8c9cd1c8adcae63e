#pragma once
// The destruction tally of a fighting level: the kills against the level's target and the
// wrecked cars against five on the HUD, and the monster's health bar. Which target applies is
// chosen by `lvlno`. Met, the level is won; a bar nearly empty loses it. The fighting kit
// reports every hit the monster takes (`helathfun`) and every enemy killed (`mycount`), and
// the destructible objects raise the shared `count`.
#include <cstdint>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/packages/combatant_status.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace brumbolt {

class deathcounts : public bb::Behaviour {
  public:
    static constexpr double kFailBelow = 0.05;  // of the bar
    static constexpr float kFullBar = 500;      // damage points that empty the whole bar

    int32_t lvlno = 0;
    static inline int32_t count = 0;  // objects destroyed in this scene
    bb::Ref<bb::Text> carsdestroy;
    float increment1 = 0;
    bb::Ref<bb::Image> Mask;
    bb::Ref<bb::Text> enemydeaths;
    bb::Ref<bb::Animator> kidanim;
    static bb::Ref<deathcounts> instance;
    int32_t a = 0;
    int32_t t = 0;

    // The monster's status whose last hit `helathfun` reads; the monster's own when not set.
    bb::Ref<bb::CombatantStatus> hitStatus;

    void helathfun();
    void mycount();

    void Start() override;
    void Update() override;

  private:
    void Won();
    void Lost();
};

}  // namespace brumbolt
