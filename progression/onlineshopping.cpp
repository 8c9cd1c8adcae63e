/*
 * Sells at fixed prices through playertexturechange::Purchase, which raises the count `a` only
 * when a sale goes through. Update watches that count and, from three on, hides the panel and
 * shows `coin` and `task`. The buy methods therefore neither close the panel nor check the limit
 * themselves.
 */
#include "progression/onlineshopping.h"

#include "platform/core/registry.h"
#include "progression/playertexturechange.h"

using namespace bb;

namespace brumbolt {

// The result can be ignored because a refused sale leaves `a` as it was: only paid purchases bring
// the panel closer to three.
void onlineshopping::buy10() {
    playertexturechange::Purchase(10, a);
}
void onlineshopping::buy15() {
    playertexturechange::Purchase(15, a);
}
void onlineshopping::buy20() {
    playertexturechange::Purchase(20, a);
}
void onlineshopping::buy25() {
    playertexturechange::Purchase(25, a);
}
void onlineshopping::buy30() {
    playertexturechange::Purchase(30, a);
}
void onlineshopping::buy40() {
    playertexturechange::Purchase(40, a);
}

// Uses the same limit as Update; with a higher one, a finished panel would be opened here and
// hidden again by the next Update.
void onlineshopping::open() {
    if (a < 3) buypopup->SetActive(true);
}
void onlineshopping::close() {
    buypopup->SetActive(false);
}

// Two taps in one frame can carry the count past three; the panel is done all the same.
void onlineshopping::Update() {
    if (a < 3) return;
    coin->SetActive(true);
    task->SetActive(true);
    buypopup->SetActive(false);
}

BB_REGISTER(onlineshopping, "onlineshopping") {
    type.Field("buypopup", &onlineshopping::buypopup);
    type.Field("coin", &onlineshopping::coin);
    type.Field("task", &onlineshopping::task);
    type.State("a", &onlineshopping::a);
    type.Op("buy10", &onlineshopping::buy10);
    type.Op("buy15", &onlineshopping::buy15);
    type.Op("buy20", &onlineshopping::buy20);
    type.Op("buy25", &onlineshopping::buy25);
    type.Op("buy30", &onlineshopping::buy30);
    type.Op("buy40", &onlineshopping::buy40);
    type.Op("open", &onlineshopping::open);
    type.Op("close", &onlineshopping::close);
}

}  // namespace brumbolt
