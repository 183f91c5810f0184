/*
 * Sells the shop rows along two paths that meet in Deliver. Coin and gem purchases are checked,
 * charged and delivered inside Buy, while a real-money purchase parks its row in currenctPurchase
 * until OnBuyFinish takes it out again. GrantRestored is a third entry that delivers without
 * touching the parked row. Listeners are told last, after the goods have been handed over.
 */
#include "progression/shop/ShopData.h"

#include <algorithm>
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/core/EnumNames.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "progression/chests/ChestData.h"
#include "progression/items/CurrencyData.h"
#include "foundation/items/RewardItems.h"

namespace cargame {

ShopData::ShopData(const GameDB& db, GameData& data, const CurrencyData& currencys, ChestData& chests)
    : data(data), currencys(currencys), chests(chests), dbs(db.DBShopItems) {
    AttachCommonItems(dbs);
    // Both containers keep addresses of elements inside dbs, so that vector must not grow or be
    // reassigned after this loop.
    for (const DBShop& row : dbs) {
        map.emplace(row.index, &row);
        if (row.currencyID == CurrencyID::MONEY) moneyDBs.push_back(&row);
    }
}

// Empties the shared cell for a store callback that already holds a lock on it; one that tries to
// lock later finds it expired.
ShopData::~ShopData() { *self = nullptr; }

std::string ShopData::ProductId(const DBShop& row) { return std::string(engine::EnumToName(row.name)); }

std::string ShopData::GetPrice(const DBShop& row) const {
    if (store.price) {
        // Two cases reach the fallback text: no price function set, or one that has no price for
        // this product yet.
        if (std::optional<std::string> price = store.price(ProductId(row))) return *price;
    }
    return StrData::GetStr(STR::GET_PRICE);
}

std::vector<const DBShop*> ShopData::GetItemsOfTab(ShopID tab) const {
    std::vector<const DBShop*> rows;
    for (const DBShop& row : dbs)
        if (row.id == tab) rows.push_back(&row);
    return rows;
}

const DBShop& ShopData::GetItemByName(int index) const {
    const auto it = map.find(index);
    if (it == map.end()) throw engine::ContentError("DBShopItems: no shop item with index " + std::to_string(index));
    return *it->second;
}

const std::string& ShopData::GetIcon(int index) const {
    return GetItemByName(index).icon;
}

ShopPurchase ShopData::Buy(const DBShop& row) {
    // The row may come from another copy of the table: deliver this shop's own row, with its item.
    const DBShop& bought = GetItemByName(row.index);
    ShopPurchase result;
    result.row = &bought;
    if (bought.currencyID == CurrencyID::MONEY) {
        // The refused row gets its own Failed event, and the purchase already waiting keeps its
        // place.
        if (currenctPurchase) {
            result.state = ShopPurchaseState::Failed;
            result.message = STR::PURCHASE_FAILURE;
            onPurchaseFinished.Raise(result);
            return result;
        }
        // Set before the store is called, because a store may answer inside buy and OnBuyFinish
        // needs the row by then. In that case the event comes first and this call still returns
        // WaitingForStore.
        currenctPurchase = &bought;
        result.state = ShopPurchaseState::WaitingForStore;
        if (store.buy) {
            std::weak_ptr<ShopData*> alive = self;
            store.buy(ProductId(bought), [alive](bool success) {
                if (const auto shop = alive.lock(); shop && *shop) (*shop)->OnBuyFinish(success);
            });
        }
        return result;
    }
    // Paid in coins or gems, the purchase ends here and leaves a store purchase under way untouched.
    if (!currencys.IsEnough(bought.currencyID, bought.currencyCount) ||
        !data.ConsumeCurrency(bought.currencyID, bought.currencyCount)) {
        result.state = ShopPurchaseState::InsufficientCurrency;
        result.message = STR::INSUFFICIENT_GEM;
        onPurchaseFinished.Raise(result);
        return result;
    }
    Deliver(bought, result);
    onPurchaseFinished.Raise(result);
    return result;
}

ShopPurchase ShopData::OnBuyFinish(bool success) {
    ShopPurchase result;
    result.row = currenctPurchase;
    // Cleared before delivery and events, so a listener can start the next purchase and a second
    // answer finds no row to deliver.
    currenctPurchase = nullptr;
    if (!success || !result.row) {
        result.state = ShopPurchaseState::Failed;
        result.message = STR::PURCHASE_FAILURE;
        if (result.row) onPurchaseFinished.Raise(result);
        return result;
    }
    Deliver(*result.row, result);
    onPurchaseFinished.Raise(result);
    return result;
}

bool ShopData::GrantRestored(const std::string& productId) {
    for (const DBShop* row : moneyDBs) {
        // Product ids are matched against real-money rows only. Nothing here remembers a grant, so
        // each call for a known product delivers again; pass each payment once.
        if (ProductId(*row) != productId) continue;
        ShopPurchase result;
        result.row = row;
        Deliver(*row, result);
        result.message = STR::PURCHASE_RESTORED;
        onPurchaseRestored.Raise(result);
        return true;
    }
    return false;
}

// Charges nothing: payment must be settled before the call. Goods are appended to `received`, and
// the message is left for the caller to set.
void ShopData::Deliver(const DBShop& row, ShopPurchase& result) {
    const CommonItemData& item = *row.commonItem;
    if (item.itemType == ItemType::Chest) {
        // A bought chest opens at once; each one of the row's count is a separate opening.
        for (int i = 0; i < std::max(item.count, 1); ++i) {
            // A count of 3 opens three chests, and a count of 0 still opens one.
            std::vector<CommonItemData> contents = chests.DealRewards(item.chestID);
            result.received.insert(result.received.end(), contents.begin(), contents.end());
        }
    } else {
        data.AddCommonItem(item);
        result.received.push_back(item);
    }
    result.state = ShopPurchaseState::Delivered;
}

}  // namespace cargame
