/*
 * Activates the held objects when the OK button is clicked and halts cars and walkers once the
 * level has ended. Update polls for both moments: it retries the hook until the button exists, and
 * it watches the game manager until `stopped` is set.
 */
#include "combat/city_life.h"

#include "level/game_manager.h"
#include "level/hud_popup_manager.h"
#include "platform/core/registry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/packages/vehicle_ai_driver.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"

using namespace bb;

namespace brumbolt {

// The HUD's manager names itself in its own Start, which may come after ours in the scene: the
// OK button is looked for until it is there.
void CityLife::HookOK() {
    // Update calls this in every frame, so without the flag each click would run Begin once per
    // listener added.
    if (hooked_) return;
    if (auto hud = HUD_PopupManager::Instance; hud && hud->StartOKButton) {
        hud->StartOKButton->onClick.AddListener([this] { Begin(); }, this);
        hooked_ = true;
    }
}

void CityLife::Start() {
    HookOK();
}

void CityLife::Begin() {
    for (auto& o : held)
        if (o) o->SetActive(true);
}

void CityLife::Update() {
    HookOK();
    if (!stopped && GameManager::Instance && GameManager::Instance->levelEnded()) StopAll();
}

void CityLife::StopAll() {
    // Keeps Update from stopping everything again in each later frame.
    stopped = true;
    for (auto& car : cars) {
        if (!car) continue;
        // Each part is looked up on its own, so a car lacking a driver or controller still gets
        // the drag if it has a body.
        if (auto driver = car->GetComponent<VehicleAIDriver>()) {
            driver->maxSpeed = 0;
            driver->SetEnabled(false);
        }
        if (auto controller = car->GetComponent<VehicleController>()) controller->SetEnabled(false);
        if (auto body = car->GetComponent<Rigidbody>()) body->drag = 10.0f;
    }
    for (auto& walker : walkers) {
        if (!walker) continue;
        if (auto agent = walker->GetComponent<NavMeshAgent>()) agent->isStopped = true;
    }
}

BB_REGISTER(CityLife, "CityLife") {
    type.Field("held", &CityLife::held);
    type.Field("cars", &CityLife::cars);
    type.Field("walkers", &CityLife::walkers);
    type.State("stopped", &CityLife::stopped);
    type.Op("Begin", &CityLife::Begin);
    type.Op("StopAll", &CityLife::StopAll);
}

}  // namespace brumbolt
