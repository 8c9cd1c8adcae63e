/*
 * Polls the button each frame and turns the game time since it was first seen disabled into a fill
 * amount.
 */
#include "combat/attack_cooldown.h"

#include <algorithm>

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void AttackCooldown::Update() {
    if (button->interactable) {
        cooling_ = false;
        fill->SetFillAmount(0);
        return;
    }
    if (!cooling_) {
        cooling_ = true;
        since_ = Time::time;
    }
    // With a cooldown of 1.8, 0.9 s in gives 1 - 0.5 = 0.5; zero or less skips the division.
    const double left = cooldown > 0 ? 1 - (Time::time - since_) / cooldown : 0;
    fill->SetFillAmount(static_cast<float>(std::clamp(left, 0.0, 1.0)));
}

BB_REGISTER(AttackCooldown, "AttackCooldown") {
    type.Field("button", &AttackCooldown::button);
    type.Field("fill", &AttackCooldown::fill);
    type.Field("cooldown", &AttackCooldown::cooldown);
}

}  // namespace brumbolt
