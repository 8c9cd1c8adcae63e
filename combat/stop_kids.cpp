/*
 * When a "ped" collider enters, switches off its NM_MoveToDes and plays HumanoidIdle. Each
 * component is looked up separately, so an object with just one still gets that half.
 */
#include "combat/stop_kids.h"

#include "checkpoints/nm_move_to_des.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void stop_kids::OnTriggerEnter(Collider& other) {
    GameObject& kid = other.gameObject();
    if (!kid.CompareTag("ped")) return;
    if (auto walker = kid.GetComponent<NM_MoveToDes>()) walker->SetEnabled(false);
    if (auto anim = kid.GetComponent<Animator>()) anim->Play("HumanoidIdle");
}

BB_REGISTER(stop_kids, "stop_kids") {}

}  // namespace brumbolt
