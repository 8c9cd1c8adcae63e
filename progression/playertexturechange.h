#pragma once
// The coin holder of a scene that shows or spends coins. It reloads the balance from the store
// every frame, so every display follows a purchase or a win from the next frame on, and the
// shops spend through it.
#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace brumbolt {

class playertexturechange : public bb::Behaviour {
  public:
    int moneyAmount = 0;
    bb::Ref<bb::Text> moneyAmountText;
    bb::Ref<bb::Text> moneyAmountText1;  // a second display; either may be left out
    static bb::Ref<playertexturechange> instance;

    // One purchase at `price` for a shop that counts its purchases in `count`: refused without
    // a word when the balance is short or there is no holder in the scene. The new balance is
    // stored before this returns.
    static bool Purchase(int price, int& count);

    void Start() override;
    void Update() override;
};

}  // namespace brumbolt
