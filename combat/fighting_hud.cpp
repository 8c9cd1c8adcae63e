/*
 * Switches the objects in parts on when the component is enabled and off when it is disabled,
 * skipping empty references.
 */
#include "combat/fighting_hud.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void FightingHUD::OnEnable() {
    for (auto& p : parts)
        if (p) p->SetActive(true);
}

void FightingHUD::OnDisable() {
    for (auto& p : parts)
        if (p) p->SetActive(false);
}

BB_REGISTER(FightingHUD, "FightingHUD") {
    type.Field("parts", &FightingHUD::parts);
}

}  // namespace brumbolt
