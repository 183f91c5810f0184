#pragma once

#include <functional>

#include "platform/purchase/DesktopStore.h"

namespace cargame {

struct DBShop;
struct ShopPurchase;

// How a purchase shows: the blocking overlay while it runs, then the goods (a chest through the chest show)
// or the message of why nothing was bought. The program routes the shop's outcomes here.
struct ShopScreens {
    // A buy button: blocks the screens and hands the row to the shop's rules.
    static void Buy(const DBShop& row);
    static void OnPurchaseFinished(const ShopPurchase& purchase);
    // Goods of an earlier run's payment, delivered at start.
    static void OnPurchaseRestored(const ShopPurchase& purchase);
    // The desktop store's dialog; false when there are no screens to show it on.
    static bool OpenStoreDialog(const StoreDialogRequest& request, std::function<void(bool paid)> answer);
};

}  // namespace cargame
