#pragma once
// The in-level shop: a trigger volume that offers its one item (20 coins) whenever the monster
// walks in. Three purchases show the bag and complete the shopping objective; the report goes
// out every frame from then on, so it counts as soon as that objective is the current one.
#include <string>

#include "platform/core/engine.h"

namespace bb {
class Collider;
}

namespace brumbolt {

class shopping : public bb::Behaviour {
  public:
    shopping() { ObjectiveName = "3"; }

    static constexpr int kPrice = 20;

    int a = 0;  // purchases made here in this visit of the scene
    bb::Ref<bb::GameObject> buypopup;
    bb::Ref<bb::GameObject> p1;  // configuration slots nothing reads
    bb::Ref<bb::GameObject> p2;
    bb::Ref<bb::GameObject> bag;
    std::string ObjectiveName;

    void yesbtn();
    void nobtn();

    void OnTriggerEnter(bb::Collider& other) override;
    void Update() override;
};

}  // namespace brumbolt
