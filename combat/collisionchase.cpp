/*
 * Takes 20 from `health` for each `criminal` collider that enters, mirrors it on the slider and
 * reports success at zero.
 */
#include "combat/collisionchase.h"

#include <string>

#include "level/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void collisionchase::Start() {
    Time::timeScale = 1;
    health = 100;
}

void collisionchase::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("criminal")) return;
    health -= 20;
    slid->SetValue(static_cast<float>(health));
    Debug::Log(std::to_string(health));
    // Equality lets the win fire once: from 100 the fifth hit gives 0, a sixth gives -20. It
    // relies on the starting health being a multiple of 20.
    if (health == 0) {
        levelupp->GetComponent<GameManager>()->onSuccess();
        Debug::Log("levelup");
    }
}

BB_REGISTER(collisionchase, "collisionchase") {
    type.State("health", &collisionchase::health);
    type.Field("slid", &collisionchase::slid);
    type.Field("levelupp", &collisionchase::levelupp);
}

}  // namespace brumbolt
