#include "progression/shopping.h"

#include "level/level_manager.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "progression/playertexturechange.h"

using namespace bb;

namespace brumbolt {

void shopping::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag() == "Player") buypopup->SetActive(true);
}

// A refused purchase leaves the popup open, so the player sees the offer still stands.
void shopping::yesbtn() {
    if (playertexturechange::Purchase(kPrice, a)) buypopup->SetActive(false);
}

void shopping::nobtn() {
    buypopup->SetActive(false);
}

// From three purchases on: an item bought after the third must not stop the report, or an
// objective that becomes current later could never be completed.
void shopping::Update() {
    if (a < 3) return;
    bag->SetActive(true);
    LevelManager::instance->TaskCompleted(ObjectiveName);
}

BB_REGISTER(shopping, "shopping") {
    type.State("a", &shopping::a);
    type.Field("buypopup", &shopping::buypopup);
    type.Field("p1", &shopping::p1);
    type.Field("p2", &shopping::p2);
    type.Field("bag", &shopping::bag);
    type.Field("ObjectiveName", &shopping::ObjectiveName);
    type.Op("yesbtn", &shopping::yesbtn);
    type.Op("nobtn", &shopping::nobtn);
}

}  // namespace brumbolt
