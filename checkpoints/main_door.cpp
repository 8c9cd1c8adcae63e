#include "checkpoints/main_door.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

// The volume may sit on a child of the door, so the controller is looked for upwards.
void MainDoor::Start() {
    MainDoorAnim = gameObject().GetComponentInParent<Animator>();
}

void MainDoor::OnTriggerEnter(Collider&) {
    MainDoorAnim->SetInteger("MainDoor", value);
}

void MainDoor::OnTriggerExit(Collider&) {
    StartCoroutine(Close());
}

// Every leaver closes the door when its own 3 s are up, even if someone came in meanwhile.
Routine MainDoor::Close() {
    co_await Wait(3);
    MainDoorAnim->SetInteger("MainDoor", 0);
}

BB_REGISTER(MainDoor, "MainDoor") {
    type.State("MainDoorAnim", &MainDoor::MainDoorAnim);
    type.Field("value", &MainDoor::value);
}

}  // namespace brumbolt
