// The coin holder and the two shops on the small level scene: what a purchase takes from the
// balance and the store, when it is refused, and how three purchases complete the shopping
// objective.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/level_test_fixture.h"
#include "platform/physics/box_collider.h"
#include "progression/objective_report.h"
#include "progression/onlineshopping.h"
#include "progression/playertexturechange.h"
#include "progression/shopping.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// Sets up both shops over one coin holder, so the tests can compare the balance in memory, the
// stored balance and each shop's own purchase count.
class ShopTest : public LevelTest {
  protected:
    // The level scene with a coin holder, the in-level shop (for objective B) and the panel.
    void Build(int balance) {
        // Stored before the holder exists, because the holder loads its balance from the store; a
        // value set on its field would be overwritten by its next Update.
        PlayerPrefs::SetInt("MoneyAmount", balance);
        Open();
        Ref<GameObject> coins = GameObject::Create("Coins");
        holder = &coins->AddComponent<playertexturechange>();
        Ref<GameObject> label = GameObject::Create("Balance");
        holder->moneyAmountText = &label->AddComponent<Text>();

        popup = Inactive("BuyPopup");
        bag = Inactive("Bag");
        Ref<GameObject> counter = GameObject::Create("Shop");
        counter->AddComponent<BoxCollider>().isTrigger = true;
        shop = &counter->AddComponent<shopping>();
        shop->buypopup = popup;
        shop->bag = bag;
        // Replaces the "3" the constructor sets, so that the report matches an objective of this
        // level.
        shop->ObjectiveName = "B";

        panelObject = GameObject::Create("Panel");
        coin = Inactive("Coin");
        task = Inactive("Task");
        // The report sits on an inactive object and stays silent until the panel's Update
        // activates it after the third purchase.
        task->AddComponent<ObjectiveReport>().ObjectiveName = "B";
        // The component sits on an object of its own, so hiding the panel does not switch off the
        // Update that hid it.
        Ref<GameObject> owner = GameObject::Create("PanelOwner");
        panel = &owner->AddComponent<onlineshopping>();
        panel->buypopup = panelObject;
        panel->coin = coin;
        panel->task = task;
        // Runs the holder's Start, which sets `instance`; a purchase tried before this frame would
        // be refused.
        Frames(1);
    }
    Ref<GameObject> Inactive(const std::string& name) {
        Ref<GameObject> o = GameObject::Create(name);
        o->SetActive(false);
        return o;
    }
    // A body of that tag walking into the shop's volume.
    void Enter(const std::string& tag) {
        // Calls the handler directly with a fresh collider, so the tests cover the tag check
        // without depending on movement or a physics step.
        Ref<GameObject> body = GameObject::Create("Body");
        body->SetTag(tag);
        shop->OnTriggerEnter(body->AddComponent<BoxCollider>());
    }
    int Stored() { return PlayerPrefs::GetInt("MoneyAmount"); }

    Ref<playertexturechange> holder;
    Ref<shopping> shop;
    Ref<onlineshopping> panel;
    Ref<GameObject> popup, bag, panelObject, coin, task;
};

TEST_F(ShopTest, TheShopSellsForTwentyAndRefusesAShortBalanceSilently) {
    // Exactly one purchase's worth: the first yesbtn takes 20 and leaves 0, and the second is
    // refused because 0 is below 20.
    Build(20);
    Enter("Player");
    EXPECT_TRUE(popup->activeSelf());
    shop->yesbtn();
    EXPECT_EQ(holder->moneyAmount, 0);
    EXPECT_EQ(Stored(), 0);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(shop->a, 1);
    // The purchase changes `moneyAmount` at once, but the label is written only in Update, so it
    // needs a frame to follow.
    Frames(1);
    EXPECT_EQ(holder->moneyAmountText->text, "0");

    // Empties the log so that the check below sees only what the refused purchase wrote.
    Debug::Clear();
    Enter("Player");
    shop->yesbtn();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(shop->a, 1);
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(Debug::Texts().empty());
    shop->nobtn();
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(ShopTest, OnlyTheMonsterOpensTheShop) {
    // The tag must match exactly, including case. "P", the tag that wins the level in levlup, must
    // not open the shop.
    const struct {
        const char* tag;
        bool opens;
    } cases[] = {{"Player", true}, {"P", false}, {"PlayerVehicle", false}, {"player", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // A balance of 0 shows that the offer appears whether or not the player can pay.
        Build(0);
        Enter(c.tag);
        EXPECT_EQ(popup->activeSelf(), c.opens);
    }
}

TEST_F(ShopTest, ThePanelSellsAtItsPricesAndHidesAfterTheThirdPurchase) {
    using Buy = void (onlineshopping::*)();
    // `left` and `count` are the balance and purchases after all the buys. With 14 coins, buy15 is
    // refused and changes nothing, then buy10 leaves 4 with a count of 1; with 100, the three buys
    // leave 100 - 40 - 40 - 10 = 10.
    const struct {
        int balance;
        std::vector<Buy> buys;
        int left, count;
    } cases[] = {
        {14, {&onlineshopping::buy15}, 14, 0},
        {14, {&onlineshopping::buy15, &onlineshopping::buy10}, 4, 1},
        {25, {&onlineshopping::buy25}, 0, 1},  // a balance equal to the price buys
        {100, {&onlineshopping::buy40, &onlineshopping::buy40, &onlineshopping::buy10}, 10, 3},
        {90, {&onlineshopping::buy20, &onlineshopping::buy30, &onlineshopping::buy40}, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        Build(c.balance);
        for (Buy buy : c.buys) {
            ((*panel).*buy)();
            // Holds even right after the third purchase, because the panel is hidden by Update and
            // no frame has run yet.
            EXPECT_TRUE(panelObject->activeSelf());  // it stays open between purchases
        }
        EXPECT_EQ(holder->moneyAmount, c.left);
        EXPECT_EQ(Stored(), c.left);
        EXPECT_EQ(panel->a, c.count);
        Frames(1);
        // After one frame the three objects switch together: below three purchases only the panel
        // shows, at three only `coin` and `task`.
        EXPECT_EQ(panelObject->activeSelf(), c.count < 3);
        EXPECT_EQ(coin->activeSelf(), c.count == 3);
        EXPECT_EQ(task->activeSelf(), c.count == 3);
    }
}

TEST_F(ShopTest, WithoutACoinHolderNothingIsBought) {
    Build(100);
    Destroy(holder->gameObject());
    // Gives the destruction a frame to take effect, after which the static `instance` no longer
    // passes Purchase's check.
    Frames(1);
    shop->yesbtn();
    panel->buy10();
    // Both counts start at 0 and only ever rise, so a sum of 0 means that neither shop sold
    // anything.
    EXPECT_EQ(shop->a + panel->a, 0);
    EXPECT_EQ(Stored(), 100);
}

// Three purchases while objective A is current complete B the moment B becomes current, at the
// counter or on the panel; a fourth purchase does not take that back.
TEST_F(ShopTest, PurchasesMadeEarlyCompleteTheObjectiveWhenItBecomesCurrent) {
    const struct {
        const char* way;
        int purchases;
    } cases[] = {{"counter", 3}, {"counter", 4}, {"panel", 3}, {"panel", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.way) + " " + std::to_string(c.purchases));
        // Enough for four purchases either way: 80 coins at the counter or 40 on the panel, so
        // none is refused.
        Build(200);
        Play();
        for (int i = 0; i < c.purchases; ++i) {
            if (std::string(c.way) == "counter") {
                Enter("Player");
                shop->yesbtn();
            } else {
                // No frame runs between the presses, so the fourth is accepted before Update can
                // hide the panel, and the count reaches 4.
                panel->buy10();
            }
        }
        // From here on "B" is reported every frame while "A" is current; those early reports must
        // not advance the level.
        Frames(3);
        EXPECT_EQ(level().ObjectiveName, "A");
        level().TaskCompleted("A");
        EXPECT_EQ(level().ObjectiveName, "B");
        // One frame is enough because the report is still being repeated, with no further purchase
        // needed.
        Frames(1);
        EXPECT_EQ(level().ObjectiveName, "C");
        EXPECT_EQ(level().ObjectiveCompleted, 2);
        // The bag belongs to the counter's shop, whose count stays at 0 when the purchases are
        // made on the panel.
        if (std::string(c.way) == "counter") {
            EXPECT_TRUE(bag->activeSelf());
        }
    }
}

}  // namespace
}  // namespace bb::test
