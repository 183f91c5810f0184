#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/db/GameDB.h"
#include "foundation/items/CommonItemData.h"
#include "foundation/state/ListenerList.h"

namespace cargame {

class ChestData;
class CurrencyData;
class GameData;

// How a purchase went, for the shop screen to show.
enum class ShopPurchaseState {
    Delivered,             // paid and received: `received` lists what the player got
    InsufficientCurrency,  // the price is not covered; nothing changed (message INSUFFICIENT_GEM)
    WaitingForStore,       // a real-money purchase: the result comes later through OnBuyFinish
    Failed,                // the purchase failed; nothing was delivered (message PURCHASE_FAILURE)
};

struct ShopPurchase {
    ShopPurchaseState state = ShopPurchaseState::Failed;
    // The text key of the message to show; NONE when the goods themselves are shown.
    STR message = STR::NONE;
    // The row bought; null when there was none.
    const DBShop* row = nullptr;
    // What was added to the player's state: the goods, or the contents of a bought chest (opened at once).
    std::vector<CommonItemData> received;
};

// The store behind the real-money rows, filled in by the program (the platform's purchase service).
struct ShopStore {
    // The store's localised price of a product, or nothing while it has none (not yet initialised).
    std::function<std::optional<std::string>(const std::string& productId)> price;
    // Starts the purchase of a product; `done` runs once with its outcome, true only when it was paid.
    std::function<void(const std::string& productId, std::function<void(bool success)> done)> buy;
};

// The shop: chests, gems, coins and power, bought with coins or gems, or (gem packs) with real money through
// the store. A purchase delivers at once: currency goods are added, a chest is opened and its contents added.
// Every Buy ends in exactly one onPurchaseFinished, at once for coins and gems, when the store answers for
// real money.
class ShopData {
public:
    // `data`, `currencys` and `chests` must outlive the shop.
    ShopData(const GameDB& db, GameData& data, const CurrencyData& currencys, ChestData& chests);
    ~ShopData();
    ShopData(const ShopData&) = delete;
    ShopData& operator=(const ShopData&) = delete;

    void SetStore(ShopStore shopStore) { store = std::move(shopStore); }
    // The store's product id of a row: the value name of its `name`.
    static std::string ProductId(const DBShop& row);
    // The store's price text of a real-money row, or the text GET_PRICE while the store has none.
    std::string GetPrice(const DBShop& row) const;

    // All rows, in display order.
    const std::vector<DBShop>& GetItems() const { return dbs; }
    // The rows of one tab, in display order.
    std::vector<const DBShop*> GetItemsOfTab(ShopID tab) const;
    // The row with that `index`; a missing one is an error of the content (engine::ContentError).
    const DBShop& GetItemByName(int index) const;
    // Name of the row's sprite.
    const std::string& GetIcon(int index) const;
    // The rows sold for real money: the store's product catalogue.
    const std::vector<const DBShop*>& GetBuyItems() const { return moneyDBs; }
    // The row whose purchase is under way; null when none is.
    const DBShop* GetCurrentPurchase() const { return currenctPurchase; }

    // Buys a row (found by its `index`; an unknown one is a content error). Priced in coins or gems: with
    // enough of the currency it is spent and the goods are delivered at once; otherwise nothing changes.
    // Priced in real money: the row becomes the current purchase and the store's answer is awaited.
    // Only one real-money purchase runs at a time: another one fails at once.
    ShopPurchase Buy(const DBShop& row);
    // The store's answer to the current real-money purchase: on success its goods are delivered. Afterwards no
    // purchase is under way, so a repeated answer delivers nothing more (and finishes no purchase).
    ShopPurchase OnBuyFinish(bool success);
    // A paid purchase of an earlier run whose goods never arrived: delivers the goods of the row sold as
    // `productId` and raises onPurchaseRestored. False for a product no row sells.
    bool GrantRestored(const std::string& productId);

    // The outcome of each Buy: delivered, refused for too little currency, or failed.
    ListenerList<const ShopPurchase&> onPurchaseFinished;
    // Goods of an earlier run's payment, delivered now (message PURCHASE_RESTORED).
    ListenerList<const ShopPurchase&> onPurchaseRestored;

private:
    void Deliver(const DBShop& row, ShopPurchase& result);

    GameData& data;
    const CurrencyData& currencys;
    ChestData& chests;
    std::vector<DBShop> dbs;
    std::map<int, const DBShop*> map;  // into dbs, by index
    std::vector<const DBShop*> moneyDBs;
    const DBShop* currenctPurchase = nullptr;
    ShopStore store;
    // The store's answer may come after the shop is gone (the run ending meanwhile).
    std::shared_ptr<ShopData*> self = std::make_shared<ShopData*>(this);
};

}  // namespace cargame
