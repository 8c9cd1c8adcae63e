#include "checkpoints/transponder.h"

#include "checkpoints/chain_member.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/core/registry.h"
#include "platform/packages/screen_fader.h"

using namespace bb;

void Transponder::Start() {
    LM = GameObject::FindWithTag("GameManager")->GetComponent<LevelManager>();
}

void Transponder::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) StartCoroutine(Transpond(&other));
}

void Transponder::ActivateNext() { checkpoints::HandOver(*this); }

Routine Transponder::Transpond(Ref<Collider> other) {
    // The fader lives beside the level manager; without either the jump would happen in plain
    // sight, so nothing happens at all.
    Ref<ScreenFader> fader = LM->gameObject().GetComponent<HUD_PopupManager>()->fader;
    fader->FadeIn(1);
    co_await Wait(0.5);
    Transform& body = other->transform();
    body.SetPosition(TargetLocation->position());
    body.SetRotation(TargetLocation->rotation());
    if (!NewEnv->activeInHierarchy() && OldEnv->activeSelf()) {
        NewEnv->SetActive(true);
        OldEnv->SetActive(false);
    } else if (NewEnv->activeInHierarchy() && !OldEnv->activeSelf()) {
        NewEnv->SetActive(false);
        OldEnv->SetActive(true);
    }
    co_await Wait(0.5);
    ActivateNext();
    // The fader queues this after the cover, so the screen clears once it has been dark.
    fader->FadeOut(1);
}

BB_REGISTER(Transponder, "Transponder") {
    type.Field("TargetLocation", &Transponder::TargetLocation);
    type.State("LM", &Transponder::LM);
    type.Field("OldEnv", &Transponder::OldEnv);
    type.Field("NewEnv", &Transponder::NewEnv);
    type.Op("ActivateNext", &Transponder::ActivateNext);
}
