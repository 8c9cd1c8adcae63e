/*
 * Swaps env1 for env2 through a delayed call: a collider with either player tag schedules st, and
 * an entry repeated later only sets the same two states again.
 */
#include "minigames/changeenv.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void changeenv::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player") || other.gameObject().CompareTag("PlayerVehicle"))
        Invoke("st", 0.5);
}

void changeenv::st() {
    env1->SetActive(false);
    env2->SetActive(true);
}

BB_REGISTER(changeenv, "changeenv") {
    type.Field("tagname", &changeenv::tagname, [](const changeenv&) { return false; });
    type.Field("env1", &changeenv::env1);
    type.Field("env2", &changeenv::env2);
    type.Op("st", &changeenv::st);
}

}  // namespace brumbolt
