#include "checkpoints/transponder.h"

#include "checkpoints/chain_member.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/core/registry.h"
#include "platform/packages/screen_fader.h"

using namespace bb;

namespace brumbolt {

void Transponder::Awake() {
    gameObject().SetTag("CP");
}

void Transponder::Start() {
    Ref<GameObject> managers = GameObject::FindWithTag("GameManager");
    if (managers) LM = managers->GetComponent<LevelManager>();
}

Ref<HUD_PopupManager> Transponder::Hud() const {
    Ref<GameObject> managers = GameObject::FindWithTag("GameManager");
    return managers ? managers->GetComponent<HUD_PopupManager>() : nullptr;
}

void Transponder::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) StartCoroutine(Transpond(&other));
}

void Transponder::ActivateNext() {
    checkpoints::HandOver(*this);
}

Routine Transponder::Transpond(Ref<Collider> other) {
    // The fader is the HUD's, on the object tagged "GameManager". The level manager is looked
    // up there too but is not needed: level scenes keep it on its own object tagged
    // "LevelManager" (where the checkpoints find it), so requiring it here would leave every
    // transporter of such a scene dead. Without the HUD the jump would happen in plain sight,
    // so then nothing happens at all.
    Ref<ScreenFader> fader = Hud()->fader;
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

}  // namespace brumbolt
