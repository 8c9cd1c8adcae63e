/*
 * Subscribes at start to the start popup's OK button, whose click enables the walker components
 * found on this same object.
 */
#include "checkpoints/start_navmesh.h"

#include "checkpoints/nm_move_to_des.h"
#include "checkpoints/nm_patrol.h"
#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"

using namespace bb;

namespace brumbolt {

void startNavmesh::Start() {
    GM = GameObject::FindWithTag("GameManager")->GetComponent<GameManager>();
    GM->hudPopupManager->StartOKButton->onClick.AddListener([this] { startNM(); }, this);
}

void startNavmesh::startNM() {
    // Each walker is looked up at the click and is optional, so an object may carry one, both or
    // neither.
    if (auto patrol = GetComponent<NM_Patrol>()) patrol->SetEnabled(true);
    if (auto walker = GetComponent<NM_MoveToDes>()) walker->SetEnabled(true);
}

BB_REGISTER(startNavmesh, "startNavmesh") {
    type.State("GM", &startNavmesh::GM);
    type.Op("startNM", &startNavmesh::startNM);
}

}  // namespace brumbolt
