/*
 * Runs each attack and each sound as a coroutine, so the public operations return at once while
 * the waits go on in game time. An attack disables its own button before its wait and enables it
 * after the blow, which keeps that button from starting the same attack twice over. There is no
 * lock between different attacks, so they may overlap. The sounds are started by their own
 * operations, not by the attacks.
 */
#include "combat/attackmanager.h"

#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/packages/effects.h"
#include "platform/packages/melee_damage_area.h"
#include "platform/scene/instantiate.h"

using namespace bb;

namespace brumbolt {

void attackmanager::attack1() {
    StartCoroutine(a1co());
}
void attackmanager::attack2() {
    StartCoroutine(a2co());
}
void attackmanager::attack3() {
    StartCoroutine(a3co());
}
void attackmanager::a1soundplay() {
    StartCoroutine(absoundplayco());
}
void attackmanager::a2soundplay() {
    StartCoroutine(ab2soundplayco());
}
void attackmanager::ajsoundplay() {
    StartCoroutine(abjsoundplayco());
}

void attackmanager::Strike(GameObject& area) {
    Ref<MeleeDamageArea> melee = area.GetComponent<MeleeDamageArea>();
    melee->Strike();
}

// The copies would pile up attack after attack; each goes once its effect has played.
void attackmanager::Effect(const Template& effect) {
    // An unset template just means no effect; the attack that called goes on.
    if (!effect) return;
    if (Ref<GameObject> copy = Instantiate(effect, hands->position(), hands->rotation()))
        DestroyWhenPlayed(*copy);
}

Routine attackmanager::a1co() {
    GetComponent<Animator>()->Play(animname);
    // The part before the wait runs within attack1() itself, so the button is already disabled
    // when that call returns.
    AT1BUT->SetInteractable(false);
    co_await Wait(kStrikeDelay);
    Strike(*attackrradious);
    Effect(a1particle);
    AT1BUT->SetInteractable(true);
}

Routine attackmanager::a2co() {
    GetComponent<Animator>()->Play(animname2);
    // Shown before the wait, so at the press; in the other two attacks the effect comes with the
    // blow.
    Effect(a2particle);
    AT2BUT->SetInteractable(false);
    co_await Wait(kStrikeDelay);
    Strike(*attackrradious2);
    AT2BUT->SetInteractable(true);
}

// Shares the area and effect of attack 1. If both are under way, the area strikes once for each.
Routine attackmanager::a3co() {
    AT3BUT->SetInteractable(false);
    co_await Wait(kStrikeDelay);
    Strike(*attackrradious);
    Effect(a1particle);
    AT3BUT->SetInteractable(true);
}

Routine attackmanager::absoundplayco() {
    co_await Wait(kA1SoundDelay);
    a1->Play();
}

Routine attackmanager::ab2soundplayco() {
    co_await Wait(kA2SoundDelay);
    a2->Play();
}

// As with the other sounds, a second call starts its own wait and leaves the first running, so
// both play.
Routine attackmanager::abjsoundplayco() {
    co_await Wait(kJumpSoundDelay);
    jump->Play();
}

BB_REGISTER(attackmanager, "attackmanager") {
    type.Field("hands", &attackmanager::hands);
    type.Field("attackrradious", &attackmanager::attackrradious);
    type.Field("animname", &attackmanager::animname);
    type.Field("a1particle", &attackmanager::a1particle);
    type.Field("AT1BUT", &attackmanager::AT1BUT);
    type.Field("attackrradious2", &attackmanager::attackrradious2);
    type.Field("animname2", &attackmanager::animname2);
    type.Field("a2particle", &attackmanager::a2particle);
    type.Field("AT2BUT", &attackmanager::AT2BUT);
    type.Field("AT3BUT", &attackmanager::AT3BUT);
    type.Field("jump", &attackmanager::jump);
    type.Field("a1", &attackmanager::a1);
    type.Field("a2", &attackmanager::a2);
    type.Op("attack1", &attackmanager::attack1);
    type.Op("attack2", &attackmanager::attack2);
    type.Op("attack3", &attackmanager::attack3);
    type.Op("a1soundplay", &attackmanager::a1soundplay);
    type.Op("a2soundplay", &attackmanager::a2soundplay);
    type.Op("ajsoundplay", &attackmanager::ajsoundplay);
}

}  // namespace brumbolt
