/*
 * Entering and leaving the trigger only shows and hides the button; the car is untouched until
 * `stopit` runs, which is registered as an operation under that name.
 */
#include "combat/carstop.h"

#include "level/game_manager.h"
#include "platform/core/registry.h"
#include "platform/packages/vehicle_ai_driver.h"
#include "platform/packages/vehicle_controller.h"
#include "platform/physics/rigidbody.h"

using namespace bb;

namespace brumbolt {

void carstop::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("P")) actionbtn->SetActive(true);
}

void carstop::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("P")) actionbtn->SetActive(false);
}

void carstop::stopit() {
    auto driver = car->GetComponent<VehicleAIDriver>();
    // With the driver and the controller switched off, neither works against the drag below, which
    // slows the body over time rather than halting it at once.
    driver->maxSpeed = 0;
    driver->SetEnabled(false);
    car->GetComponent<VehicleController>()->SetEnabled(false);
    car->GetComponent<Rigidbody>()->drag = 10.0f;
    GameManager::Instance->onSuccess();
}

BB_REGISTER(carstop, "carstop") {
    type.Field("car", &carstop::car);
    type.Field("actionbtn", &carstop::actionbtn);
    type.Op("stopit", &carstop::stopit);
}

}  // namespace brumbolt
