/*
 * Fills one shop card from a DBShop row. Init finds the controls, InitValue keeps the row and
 * writes name, icon and contents, and ShowPrice picks one of two price items, again on each Show.
 * The row is borrowed, not copied: Show and the buy click read it later, so it must outlive its
 * use by the card. Buying itself is left to the onBuy callback.
 */
#include "frontend/shop/ItemShop.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/db/Rows.h"
#include "foundation/strings/StrData.h"
#include "foundation/strings/StringUtils.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "progression/items/CurrencyData.h"
#include "progression/shop/ShopData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemShop);

namespace {

std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    const SpriteManager* sprites = SpriteManager::Instance();
    return sprites ? sprites->GetSprite(name) : nullptr;
}

// Also shows the item, which undoes an earlier HideItem when the card is refilled with another
// article. A null icon is passed for items that are text only.
void Fill(ItemBase* item, std::shared_ptr<engine::Sprite> icon, std::string info) {
    if (!item) return;
    const ItemBase::Data data(std::move(icon), std::move(info), {}, false);
    item->InitValue(&data);
    MenuUI::SetShown(item->gameObject(), true);
}

void HideItem(ItemBase* item) {
    if (item) MenuUI::SetShown(item->gameObject(), false);
}

}  // namespace

void ItemShop::Init(engine::GameObject* item) {
    textTitle = UIUtils::getComponent<engine::Text>(item, ui::Item_Shop::Text_Title);
    imageIcon = UIUtils::getComponent<engine::Image>(item, ui::Item_Shop::Icon);
    buttonBuy = UIUtils::getComponent<engine::Button>(item, ui::Item_Shop::Button_Buy);
    itemPrice = UIUtils::addComponent<ItemBase>(item, ui::Item_Shop::Button_Buy_Item_Base_Price);
    itemMoney = UIUtils::addComponent<ItemBase>(item, ui::Item_Shop::Button_Buy_Item_Base_Money);
    itemCount = UIUtils::addComponent<ItemBase>(item, ui::Item_Shop::Item_Base_Count);
    // Slot i receives entry i of the green, blue, purple list in InitValue, so the paths must keep
    // that order.
    for (int i = 0; i < CARD_COUNT; ++i) itemCards[i] = UIUtils::addComponent<ItemBase>(item, ui::Item_Shop::Cards[i]);
    effectBGRoot = UIUtils::getChildObject(item, ui::Item_Shop::Effect_BG_Root);
    effectFGRoot = UIUtils::getChildObject(item, ui::Item_Shop::Effect_FG_Root);
    MenuUI::OnClick(buttonBuy, [this] {
        MenuUI::PlayButtonSound();
        // Both are read at click time, so they may be set after Init. If either is missing, a
        // click only makes its sound.
        if (db && onBuy) onBuy(*db);
    });
}

void ItemShop::InitValue(const ScreenData* data) {
    db = DataAs<Data>(data).db;
    // A null row leaves the old texts standing, but Show and the buy click then do nothing with
    // them.
    if (!db) return;
    const bool chestPage = db->id == ShopID::CHEST;
    MenuUI::SetText(textTitle, StrData::GetStr(db->name));
    // Each branch sets the visibility of its items, so a card can change between chest and other
    // articles.
    if (chestPage) {
        HideItem(itemCount);
    } else {
        Fill(itemCount, nullptr, StringUtils::moneyToSDKString(db->count));
    }
    const std::string* cards[CARD_COUNT] = {&db->greenCards, &db->blueCards, &db->purpleCards};
    for (int i = 0; i < CARD_COUNT; ++i) {
        if (chestPage) {
            // The amounts are stored as text: "5" is shown as "x 5".
            Fill(itemCards[i], nullptr, "x " + *cards[i]);
        } else {
            HideItem(itemCards[i]);
        }
    }
    if (imageIcon) {
        imageIcon->sprite = Sprite(db->icon);
        // Comes after the sprite is set, because the size is taken from it.
        imageIcon->SetNativeSize();
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&imageIcon->gameObject()->transform()))
            rect->SetAnchoredPosition(chestPage ? engine::Vector2(-38, 0) : engine::Vector2(0, -25));
    }
    ShowPrice();
    if (!db->effectBG.empty()) UIManager::loadEffect(effectBGRoot, db->effectBG);
    if (!db->effectFG.empty()) UIManager::loadEffect(effectFGRoot, db->effectFG);
}

void ItemShop::Show() { ShowPrice(); }

// Leaves one price item visible and hides the other. Real money uses the store's price text, or
// the GET_PRICE string while there is no shop; other currencies show an icon and an amount.
void ItemShop::ShowPrice() {
    if (!db) return;
    if (db->currencyID == CurrencyID::MONEY) {
        HideItem(itemPrice);
        Fill(itemMoney, nullptr, MyGame::shop ? MyGame::shop->GetPrice(*db) : StrData::GetStr(STR::GET_PRICE));
    } else {
        HideItem(itemMoney);
        const CurrencyData* currencys = MyGame::currencys;
        // Without currency data the amount is still written, just with no icon.
        Fill(itemPrice, currencys ? Sprite(currencys->GetIcon(db->currencyID)) : nullptr,
             StringUtils::moneyToSDKString(db->currencyCount));
    }
}

}  // namespace cargame
