/*
 * A shop row is paid either from the player's balance or through an outside store, and these tests
 * follow both ways to the delivered goods. A row priced in game currency is settled within Buy,
 * while a real-money row becomes the current purchase and waits until the store's answer ends it.
 * The answer comes through OnBuyFinish or through the callback handed to the store, and it may
 * arrive twice but must deliver once. Payments left from an earlier run take a third way,
 * GrantRestored, with an event of its own. The fixture builds the currency service and the shop on
 * a started game, and can do so again on a changed database.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "progression/items/CurrencyData.h"
#include "progression/shop/ShopData.h"
#include "tests/progression/missions/PlayerTestSupport.h"

namespace cargame::testing {
namespace {

// Shipped shop rows used below: 2 GOLD chest for 120 gems, 6 80 gems for real money (MEDIUMGEMS), 11 1,000
// coins for 10 gems, 16 30 power for 10 gems.
class ShopDataTest : public PlayerTest {
protected:
    // The base set-up must come first: it provides the data folder and the frozen clock for the
    // game that Open starts.
    void SetUp() override {
        PlayerTest::SetUp();
        Open();
    }

    // Starts the game on the current database and opens its shop.
    void Open() {
        // The shop was given the currency service, and both were given the player state, so they
        // go in this order before StartGame replaces that state.
        shop.reset();
        currencys.reset();
        StartGame();
        currencys = std::make_unique<CurrencyData>(*db, *data);
        shop = std::make_unique<ShopData>(*db, *data, *currencys, Chests());
    }

    // The shop and the currency service are dropped before the base class destroys the player
    // state they were built on.
    void TearDown() override {
        shop.reset();
        currencys.reset();
        PlayerTest::TearDown();
    }

    int Balance(CurrencyID id) const { return data->GetCurrency(id); }

    std::unique_ptr<CurrencyData> currencys;
    std::unique_ptr<ShopData> shop;
};

TEST_F(ShopDataTest, RowsAreGroupedByTabInDisplayOrder) {
    EXPECT_EQ(shop->GetItems().size(), db->DBShopItems.size());
    struct Case {
        ShopID tab;
        std::vector<int> indexes;
    };
    // The expected numbers are the rows' own indexes, so a row in the wrong tab or out of order
    // shows up directly.
    for (const Case& c : {Case{ShopID::CHEST, {1, 2, 3, 4, 5}}, Case{ShopID::GEM, {6, 7, 8, 9, 10}},
                          Case{ShopID::COIN, {11, 12, 13, 14, 15}}, Case{ShopID::POWER, {16, 17, 18}}}) {
        std::vector<int> indexes;
        for (const DBShop* row : shop->GetItemsOfTab(c.tab)) indexes.push_back(row->index);
        EXPECT_EQ(indexes, c.indexes) << engine::EnumToName(c.tab);
    }
    // The rows sold for real money, in display order, beginning with row 6 (MEDIUMGEMS) and row 7
    // (BIGGEMS).
    std::vector<STR> products;
    for (const DBShop* row : shop->GetBuyItems()) products.push_back(row->name);
    EXPECT_EQ(products,
              (std::vector<STR>{STR::MEDIUMGEMS, STR::BIGGEMS, STR::SUPERGEMS, STR::HUGEGEMS, STR::ULTIMATEGEMS}));
}

TEST_F(ShopDataTest, RowsAreFoundByIndexWithTheirGoodsInGreen) {
    // Despite its name, GetItemByName looks a row up by its index. An index that no row has
    // throws, as 99 does below.
    const DBShop& coins = shop->GetItemByName(11);
    EXPECT_EQ(coins.name, STR::SMALLCOINS);
    EXPECT_EQ(shop->GetIcon(11), "shop_coins_1");
    ASSERT_TRUE(coins.commonItem);
    EXPECT_EQ(*coins.commonItem, CommonItemData(ItemType::Currency, "COIN", ItemQualityID::GREEN, 1000));
    EXPECT_EQ(shop->GetItemByName(2).commonItem->chestID, ChestID::GOLD);
    EXPECT_THROW(shop->GetItemByName(99), engine::ContentError);
}

TEST_F(ShopDataTest, APriceIsPaidOnlyWhenTheBalanceCoversIt) {
    struct Case {
        int index;
        int gems;
        ShopPurchaseState state;
        int gemsAfter;
        CurrencyID goods;
        int goodsAdded;
    };
    // Row 11 costs 10 gems: 9 are refused and stay 9, 10 leave 0, and 25 leave 15. Row 16 repeats
    // the two outcomes for power.
    const Case cases[] = {
        {11, 9, ShopPurchaseState::InsufficientCurrency, 9, CurrencyID::COIN, 0},
        {11, 10, ShopPurchaseState::Delivered, 0, CurrencyID::COIN, 1000},
        {11, 25, ShopPurchaseState::Delivered, 15, CurrencyID::COIN, 1000},
        {16, 0, ShopPurchaseState::InsufficientCurrency, 0, CurrencyID::POWER, 0},
        {16, 10, ShopPurchaseState::Delivered, 0, CurrencyID::POWER, 30},
    };
    for (const Case& c : cases) {
        // The gems are set anew for each case, but the goods pile up from one case to the next, so
        // those are compared with the balance just before the purchase.
        data->SetCurrency(CurrencyID::GEM, c.gems);
        const int before = Balance(c.goods);
        const ShopPurchase result = shop->Buy(shop->GetItemByName(c.index));
        EXPECT_EQ(result.state, c.state) << "row " << c.index << " with " << c.gems << " gems";
        // The result points at the shop's own row and not at a copy, so the addresses must match.
        EXPECT_EQ(result.row, &shop->GetItemByName(c.index));
        EXPECT_EQ(Balance(CurrencyID::GEM), c.gemsAfter) << "row " << c.index << " with " << c.gems << " gems";
        EXPECT_EQ(Balance(c.goods), before + c.goodsAdded) << "row " << c.index << " with " << c.gems << " gems";
        if (c.state == ShopPurchaseState::Delivered) {
            EXPECT_EQ(result.message, STR::NONE);
            EXPECT_EQ(result.received, std::vector<CommonItemData>{*shop->GetItemByName(c.index).commonItem});
        } else {
            EXPECT_EQ(result.message, STR::INSUFFICIENT_GEM);
            EXPECT_TRUE(result.received.empty());
        }
        // A purchase paid from the balance is over when Buy returns, whether it was delivered or
        // refused, and leaves nothing waiting.
        EXPECT_EQ(shop->GetCurrentPurchase(), nullptr);
    }
}

TEST_F(ShopDataTest, ACoinPriceShortByOneChangesNothingExactlyEnoughLeavesZero) {
    // A row priced in coins: 100 coins for 30 power.
    auto fixture = std::make_shared<GameDB>(*RealDB());
    // The list counts from 0, so position 15 is row 16, the 30 power. The copy gets an unused
    // index, so that a lookup of 40 finds it and not the original.
    DBShop row = fixture->DBShopItems[15];
    row.index = 40;
    row.currencyID = CurrencyID::COIN;
    row.currencyCount = 100;
    fixture->DBShopItems.push_back(row);
    // The new database takes effect just when the game and the shop are built again, so it must be
    // set before Open.
    db = fixture;
    Open();

    // One coin short of the price: neither the coins nor the power may change.
    data->SetCurrency(CurrencyID::COIN, 99);
    const int power = Balance(CurrencyID::POWER);
    ShopPurchase result = shop->Buy(shop->GetItemByName(40));
    EXPECT_EQ(result.state, ShopPurchaseState::InsufficientCurrency);
    EXPECT_EQ(result.message, STR::INSUFFICIENT_GEM);  // the one message for any price
    EXPECT_EQ(Balance(CurrencyID::COIN), 99);
    EXPECT_EQ(Balance(CurrencyID::POWER), power);

    data->SetCurrency(CurrencyID::COIN, 100);
    result = shop->Buy(shop->GetItemByName(40));
    EXPECT_EQ(result.state, ShopPurchaseState::Delivered);
    EXPECT_EQ(Balance(CurrencyID::COIN), 0);
    // Bought power goes past the regeneration cap.
    EXPECT_EQ(Balance(CurrencyID::POWER), power + 30);
    EXPECT_GT(Balance(CurrencyID::POWER), db->DBGameConsts[0].POWER_MAX);
}

TEST_F(ShopDataTest, APurchaseRaisesTheCurrencyNotification) {
    data->SetCurrency(CurrencyID::GEM, 10);
    int notified = 0;
    data->onCurrencyChanged.Add([&] { ++notified; });
    shop->Buy(shop->GetItemByName(11));
    // The number of notifications is not fixed, but paying and receiving must each raise at least
    // one.
    EXPECT_GE(notified, 2);  // the gems spent, the coins received
    notified = 0;
    // The first purchase used up the 10 gems. A refusal touches no balance, so it must stay
    // silent.
    shop->Buy(shop->GetItemByName(11));  // refused
    EXPECT_EQ(notified, 0);
}

TEST_F(ShopDataTest, ABoughtChestOpensAtOnceWithoutEnteringASlot) {
    // Exactly the price, so any gems found afterwards came out of the chest.
    data->SetCurrency(CurrencyID::GEM, 120);
    const int coins = Balance(CurrencyID::COIN);
    const ShopPurchase result = shop->Buy(shop->GetItemByName(2));
    ASSERT_EQ(result.state, ShopPurchaseState::Delivered);
    ASSERT_FALSE(result.received.empty());
    // The contents are the player's; the price was paid (the chest may pay some gems back).
    int coinsReceived = 0;
    int gemsReceived = 0;
    for (const CommonItemData& item : result.received) {
        // The result lists what was inside the chest, never the chest itself.
        EXPECT_NE(item.itemType, ItemType::Chest);
        // Just coins and gems are added up, as they can be checked against the balances below.
        if (item.itemType != ItemType::Currency) continue;
        if (item.currencyID == CurrencyID::COIN) coinsReceived += item.count;
        if (item.currencyID == CurrencyID::GEM) gemsReceived += item.count;
    }
    EXPECT_GT(coinsReceived, 0);  // every GOLD chest pays coins
    EXPECT_EQ(Balance(CurrencyID::COIN), coins + coinsReceived);
    // 120 gems less the price of 120 leaves 0, plus whatever the chest paid back.
    EXPECT_EQ(Balance(CurrencyID::GEM), gemsReceived);
    // The first chest slot is still empty, and neither chest counter moved, so a bought chest
    // brings no progress to the missions that read them.
    EXPECT_EQ(data->GetGeneralChestQueue()[0], ChestID::NONE);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyChestCount), 0);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TotalGoldChestCount), 0);
}

// No store is set here, so the test gives the store's answer itself through OnBuyFinish. Until
// then Buy just remembers the row, and the balance stays as it was.
TEST_F(ShopDataTest, ARealMoneyPurchaseDeliversWhenTheStoreConfirmsOnce) {
    const int gems = Balance(CurrencyID::GEM);
    const DBShop& pack = shop->GetItemByName(6);
    const ShopPurchase waiting = shop->Buy(pack);
    EXPECT_EQ(waiting.state, ShopPurchaseState::WaitingForStore);
    EXPECT_EQ(shop->GetCurrentPurchase(), &pack);
    EXPECT_EQ(Balance(CurrencyID::GEM), gems);

    const ShopPurchase done = shop->OnBuyFinish(true);
    EXPECT_EQ(done.state, ShopPurchaseState::Delivered);
    EXPECT_EQ(done.row, &pack);
    EXPECT_EQ(Balance(CurrencyID::GEM), gems + 80);
    EXPECT_EQ(shop->GetCurrentPurchase(), nullptr);

    // A repeated answer from the store delivers nothing more.
    const ShopPurchase again = shop->OnBuyFinish(true);
    // The first answer cleared the current purchase, so a second one finds no row to deliver and
    // fails, even though it reports success.
    EXPECT_EQ(again.state, ShopPurchaseState::Failed);
    EXPECT_EQ(again.row, nullptr);
    EXPECT_EQ(Balance(CurrencyID::GEM), gems + 80);
}

TEST_F(ShopDataTest, AGemPurchaseLeavesAStorePurchaseUnderWay) {
    data->SetCurrency(CurrencyID::GEM, 10);
    const DBShop& pack = shop->GetItemByName(7);  // 450 gems
    shop->Buy(pack);
    // Row 11 is paid in gems while row 7 still waits for the store. It uses the 10 gems and must
    // not replace the waiting row.
    ASSERT_EQ(shop->Buy(shop->GetItemByName(11)).state, ShopPurchaseState::Delivered);
    EXPECT_EQ(shop->GetCurrentPurchase(), &pack);
    EXPECT_EQ(Balance(CurrencyID::GEM), 0);

    const ShopPurchase done = shop->OnBuyFinish(true);
    EXPECT_EQ(done.row, &pack);
    // The gem purchase left 0, so the balance is exactly the 450 of the pack.
    EXPECT_EQ(Balance(CurrencyID::GEM), 450);
}

TEST_F(ShopDataTest, AFailedRealMoneyPurchaseDeliversNothing) {
    const int gems = Balance(CurrencyID::GEM);
    shop->Buy(shop->GetItemByName(10));
    const ShopPurchase failed = shop->OnBuyFinish(false);
    EXPECT_EQ(failed.state, ShopPurchaseState::Failed);
    EXPECT_EQ(failed.message, STR::PURCHASE_FAILURE);
    EXPECT_TRUE(failed.received.empty());
    EXPECT_EQ(Balance(CurrencyID::GEM), gems);
    // A failure clears the waiting row too, so that another store purchase can begin.
    EXPECT_EQ(shop->GetCurrentPurchase(), nullptr);
}

// A store the test answers: prices once `ready`, and the purchases it was asked for, answered by the test.
struct TestStore {
    bool ready = false;
    std::vector<std::string> asked;
    // The callbacks are kept and not called at once, so a test can answer late, in its own order,
    // or twice.
    std::vector<std::function<void(bool)>> answers;

    // The first hook gives a price, the second starts a purchase. Both hold a pointer to this
    // object, so it must live as long as the shop may call them.
    ShopStore Hooks() {
        return {[this](const std::string& id) -> std::optional<std::string> {
                    // One product has no price even when the store is ready, to stand for an id
                    // the store does not carry.
                    if (!ready || id == "ULTIMATEGEMS") return std::nullopt;
                    return "$" + id;
                },
                [this](const std::string& id, std::function<void(bool)> done) {
                    asked.push_back(id);
                    answers.push_back(std::move(done));
                }};
    }
};

TEST_F(ShopDataTest, ARealMoneyRowShowsTheStoresPriceOnceItHasOne) {
    TestStore store;
    shop->SetStore(store.Hooks());
    const DBShop& pack = shop->GetItemByName(6);
    EXPECT_EQ(shop->GetPrice(pack), "GET_PRICE") << "the store has no prices yet (no string table in this test)";
    store.ready = true;
    // The price is asked for again on each call, so the earlier placeholder does not stick once
    // the store is ready.
    EXPECT_EQ(shop->GetPrice(pack), "$MEDIUMGEMS");
    EXPECT_EQ(shop->GetPrice(shop->GetItemByName(10)), "GET_PRICE") << "a product the store does not know";
    // The product id is the name of the row's string constant, so renaming the constant would
    // change what the store is asked for.
    EXPECT_EQ(ShopData::ProductId(pack), "MEDIUMGEMS");
}

TEST_F(ShopDataTest, EveryBuyFinishesExactlyOnce) {
    TestStore store;
    shop->SetStore(store.Hooks());
    std::vector<ShopPurchaseState> finished;
    // One entry is added for each finished purchase, so the list shows both the outcomes and how
    // often the event was raised.
    shop->onPurchaseFinished.Add([&](const ShopPurchase& p) { finished.push_back(p.state); });
    data->SetCurrency(CurrencyID::GEM, 10);

    shop->Buy(shop->GetItemByName(11));  // 10 gems: bought
    shop->Buy(shop->GetItemByName(11));  // 0 gems: refused
    EXPECT_EQ(finished, (std::vector<ShopPurchaseState>{ShopPurchaseState::Delivered,
                                                          ShopPurchaseState::InsufficientCurrency}));
    finished.clear();

    const int gems = Balance(CurrencyID::GEM);
    shop->Buy(shop->GetItemByName(6));
    EXPECT_TRUE(finished.empty()) << "the store has not answered";
    // Row 6 is still waiting, so this one fails at once and never reaches the store: the list of
    // asked products keeps a single entry.
    shop->Buy(shop->GetItemByName(7));
    EXPECT_EQ(finished, std::vector<ShopPurchaseState>{ShopPurchaseState::Failed}) << "one store purchase at a time";
    EXPECT_EQ(store.asked, std::vector<std::string>{"MEDIUMGEMS"});
    store.answers[0](true);
    EXPECT_EQ(finished, (std::vector<ShopPurchaseState>{ShopPurchaseState::Failed, ShopPurchaseState::Delivered}));
    EXPECT_EQ(Balance(CurrencyID::GEM), gems + 80);
    // The callback can be called again, but its purchase is already settled, so neither the event
    // nor the 80 gems come a second time.
    store.answers[0](true);
    EXPECT_EQ(finished.size(), 2u) << "a repeated answer finishes nothing";
    EXPECT_EQ(Balance(CurrencyID::GEM), gems + 80);

    shop->Buy(shop->GetItemByName(8));
    // Row 8 is the second request the store received, since the refused row 7 never got there; its
    // callback is therefore at position 1.
    store.answers[1](false);
    EXPECT_EQ(finished.back(), ShopPurchaseState::Failed);
    EXPECT_EQ(finished.size(), 3u);
    EXPECT_EQ(Balance(CurrencyID::GEM), gems + 80);
}

TEST_F(ShopDataTest, AnEarlierRunsPaymentDeliversItsRowsGoods) {
    std::vector<ShopPurchase> restored;
    shop->onPurchaseRestored.Add([&](const ShopPurchase& p) { restored.push_back(p); });
    const int gems = Balance(CurrencyID::GEM);
    // The row is found by its product id, with no Buy before it. BIGGEMS is row 7, so 450 gems are
    // added and the restored event is raised.
    EXPECT_TRUE(shop->GrantRestored("BIGGEMS"));
    EXPECT_EQ(Balance(CurrencyID::GEM), gems + 450);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].row, &shop->GetItemByName(7));
    EXPECT_EQ(restored[0].message, STR::PURCHASE_RESTORED);
    EXPECT_EQ(restored[0].received, std::vector<CommonItemData>{*shop->GetItemByName(7).commonItem});
    // SMALLCOINS is an existing row, 11, but it is priced in gems, so no store payment can belong
    // to it. Like an unknown id, it returns false, delivers nothing and raises no event.
    EXPECT_FALSE(shop->GrantRestored("SMALLCOINS")) << "not sold for money";
    EXPECT_FALSE(shop->GrantRestored("NO_SUCH_PACK"));
    EXPECT_EQ(Balance(CurrencyID::GEM), gems + 450);
    EXPECT_EQ(restored.size(), 1u);
}

}  // namespace
}  // namespace cargame::testing
