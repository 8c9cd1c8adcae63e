/*
 * Steps through a list of boards, counting right drops until one is full and then bringing up the
 * next. A tap shows the first board; from there Slotted() drives progress, while wrong drops are
 * only tallied.
 */
#include "activities/place_in_order.h"

#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void PlaceInOrder::Start() {
    RightDecisions = 0;
    WrongDecision = 0;
    currentIndex = 0;
    OrderIndex = 0;
}

void PlaceInOrder::TaptooStart() {
    StartCoroutine(ShowBoard());
    TaptoStart->gameObject().SetActive(false);
}

Routine PlaceInOrder::ShowBoard() {
    co_await Wait(kBoardDelay);
    // OrderIndex is read after the wait, not when the coroutine starts. Board 0 has no predecessor
    // to hide, hence the test below.
    Order.at(OrderIndex)->SetActive(true);
    if (OrderIndex >= 1) Order.at(OrderIndex - 1)->SetActive(false);
}

void PlaceInOrder::Slotted() {
    RightDecisions += 1;
    currentIndex += 1;
    // With two boards of three slots, drop 3 moves OrderIndex to 1 and shows the second board;
    // drop 6 moves it to 2, the list's size, and completes.
    if (currentIndex < OrderSlotLength) return;
    currentIndex = 0;
    OrderIndex += 1;
    if (OrderIndex < static_cast<int>(Order.size()))
        StartCoroutine(ShowBoard());
    else
        Complete();
}

void PlaceInOrder::NotSlotted() {
    WrongDecision += 1;
}

void PlaceInOrder::Complete() {
    Debug::Log(gameObject().name() + " is completed");
    NextObject->SetActive(true);
    gameObject().SetActive(false);
}

BB_REGISTER(PlaceInOrder, "PlaceInOrder") {
    type.Base<Behaviour>();
    type.Field("Order", &PlaceInOrder::Order);
    type.Field("OrderSlotLength", &PlaceInOrder::OrderSlotLength);
    type.Field("TaptoStart", &PlaceInOrder::TaptoStart);
    type.Field("NextObject", &PlaceInOrder::NextObject);
    type.State("RightDecisions", &PlaceInOrder::RightDecisions);
    type.State("WrongDecision", &PlaceInOrder::WrongDecision);
    type.State("currentIndex", &PlaceInOrder::currentIndex);
    type.State("OrderIndex", &PlaceInOrder::OrderIndex);
    type.Op("TaptooStart", &PlaceInOrder::TaptooStart);
    type.Op("Slotted", &PlaceInOrder::Slotted);
    type.Op("NotSlotted", &PlaceInOrder::NotSlotted);
}

}  // namespace brumbolt
