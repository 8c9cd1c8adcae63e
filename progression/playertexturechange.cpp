/*
 * Keeps a working copy of the stored coin balance, shows it on up to two texts and lets shops
 * spend from it through a static call. Start publishes the object as `instance`, and until then
 * Purchase refuses everything. Update rereads the store each frame, so a change made only to
 * `moneyAmount` would be lost on the next one.
 */
#include "progression/playertexturechange.h"

#include <string>

#include "frontend/coins.h"
#include "platform/core/registry.h"
#include "platform/store/settings_store.h"

using namespace bb;

namespace brumbolt {

Ref<playertexturechange> playertexturechange::instance;

bool playertexturechange::Purchase(int price, int& count) {
    // Covers a scene whose holder has not started yet as well as one whose holder was destroyed.
    if (!instance) return false;
    playertexturechange& holder = *instance;
    // A balance equal to the price is enough: 25 coins at price 25 leave 0. Both refusals return
    // before `count` or the balance is touched.
    if (holder.moneyAmount < price) return false;
    count += 1;
    holder.moneyAmount -= price;
    PlayerPrefs::SetInt(Coins::kKey, holder.moneyAmount);
    return true;
}

void playertexturechange::Start() {
    instance = this;
    moneyAmount = Coins::Balance();
}

void playertexturechange::Update() {
    moneyAmount = Coins::Balance();
    const std::string shown = std::to_string(moneyAmount);
    if (moneyAmountText) moneyAmountText->text = shown;
    if (moneyAmountText1) moneyAmountText1->text = shown;
}

BB_REGISTER(playertexturechange, "playertexturechange") {
    type.State("moneyAmount", &playertexturechange::moneyAmount);
    type.Field("moneyAmountText", &playertexturechange::moneyAmountText);
    type.Field("moneyAmountText1", &playertexturechange::moneyAmountText1);
    type.Static("instance", &playertexturechange::instance);
}

}  // namespace brumbolt
