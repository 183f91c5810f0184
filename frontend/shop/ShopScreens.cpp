/*
 * Links the shop's purchases to the interface. Buy and OnPurchaseFinished are a pair, one raising
 * the overlay and the other taking it down, while restored goods and the store dialog leave the
 * overlay alone. Without a UIManager the outcomes are not shown, but Buy still starts the
 * purchase.
 */
#include "frontend/shop/ShopScreens.h"

#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/chest/PopupChestShow.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/main/MenuUI.h"
#include "frontend/shop/PopupStore.h"
#include "progression/shop/ShopData.h"

namespace cargame {

void ShopScreens::Buy(const DBShop& row) {
    ShopData* shop = MyGame::shop;
    if (!shop) return;
    // Raised before the purchase starts: if the outcome arrived within shop->Buy, the opposite
    // order would leave the overlay up.
    if (UIManager* ui = MyGame::uiManager.get()) ui->ShowSpace();
    shop->Buy(row);
}

void ShopScreens::OnPurchaseFinished(const ShopPurchase& purchase) {
    UIManager* ui = MyGame::uiManager.get();
    if (!ui) return;
    // Done before the outcome is examined, so that each return below leaves the screens usable.
    ui->HideSpace();
    if (purchase.state != ShopPurchaseState::Delivered) {
        ui->ShowMessage(StrData::GetStr(purchase.message));
        return;
    }
    if (!purchase.row || !purchase.row->commonItem) return;
    const CommonItemData& goods = *purchase.row->commonItem;
    if (goods.itemType == ItemType::Chest) {
        const PopupChestShow::Data show(goods.chestID, purchase.received);
        ui->ShowPopup(UIConst::POPUP_CHEST_SHOW, &show);
    } else {
        ui->ShowGetItem(goods);
    }
}

void ShopScreens::OnPurchaseRestored(const ShopPurchase& purchase) {
    UIManager* ui = MyGame::uiManager.get();
    if (!ui) return;
    ui->ShowMessage(StrData::GetStr(purchase.message));
    ui->ShowGetItems(purchase.received);
}

bool ShopScreens::OpenStoreDialog(const StoreDialogRequest& request, std::function<void(bool)> answer) {
    UIManager* ui = MyGame::uiManager.get();
    // On false the callback has not been called and will not be, so the caller still has to settle
    // the request.
    if (!ui || !MenuUI::ScreenExists(UIConst::POPUP_STORE)) return false;
    const PopupStore::Data data(request, std::move(answer));
    ui->ShowPopup(UIConst::POPUP_STORE, &data);
    return true;
}

}  // namespace cargame
