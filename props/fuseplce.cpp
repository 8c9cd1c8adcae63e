/*
 * Offers btn when a collider enters while fuse is active; the press, lightfnn, turns on the light
 * and completes ObjectiveName.
 */
#include "props/fuseplce.h"

#include "level/level_manager.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void fuseplce::OnTriggerEnter(Collider&) {
    if (fuse->activeInHierarchy()) btn->SetActive(true);
}

void fuseplce::lightfnn() {
    // Checked again because the fuse may have been put away since the button came up.
    if (!fuse->activeInHierarchy()) return;
    lightt->SetActive(true);
    LevelManager::instance->TaskCompleted(ObjectiveName);
    btn->SetActive(false);
    // Switches the whole box off once it is used.
    gameObject().SetActive(false);
}

BB_REGISTER(fuseplce, "fuseplce") {
    type.Field("btn", &fuseplce::btn);
    type.Field("lightt", &fuseplce::lightt);
    type.Field("ObjectiveName", &fuseplce::ObjectiveName);
    type.Field("fuse", &fuseplce::fuse);
    type.Op("lightfnn", &fuseplce::lightfnn);
}

}  // namespace brumbolt
