/*
 * Keeps the coin, gem and energy figures in step with the player's state and handles the button
 * beside each. Init finds the elements and draws the figures once; Start adds a listener that
 * redraws them on a currency change, and OnDestroy takes it back. Taps go through AddOne, which
 * picks the shop page from the currency. InTween stands apart from this and only animates the
 * bar's root.
 */
#include "frontend/main/ItemTopBar.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StringUtils.h"
#include "foundation/time/Power.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "frontend/shop/PanelShop.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemTopBar);

using engine::Button;
using engine::Text;

void ItemTopBar::Init(engine::GameObject* item) {
    btnBuyCoin = UIUtils::getComponent<Button>(item, ui::Item_TopBar::Root_Currencies_Coin_Button_Add);
    btnBuyGem = UIUtils::getComponent<Button>(item, ui::Item_TopBar::Root_Currencies_Gem_Button_Add);
    btnBuyPower = UIUtils::getComponent<Button>(item, ui::Item_TopBar::Root_Currencies_Power_Button_Add);
    textCoin = UIUtils::getComponent<Text>(item, ui::Item_TopBar::Root_Currencies_Coin_Text_Number);
    textGem = UIUtils::getComponent<Text>(item, ui::Item_TopBar::Root_Currencies_Gem_Text_Number);
    textPower = UIUtils::getComponent<Text>(item, ui::Item_TopBar::Root_Currencies_Power_Text_Number);
    MenuUI::OnClick(btnBuyCoin, [this] { AddOne(CurrencyID::COIN); });
    MenuUI::OnClick(btnBuyGem, [this] { AddOne(CurrencyID::GEM); });
    MenuUI::OnClick(btnBuyPower, [this] { AddOne(CurrencyID::POWER); });
    if (engine::GameObject* root = UIUtils::getChildObject(item, ui::Item_TopBar::Root)) {
        // The cast gives null for an object without a RectTransform, and InTween then does
        // nothing.
        tweenRoot = dynamic_cast<engine::RectTransform*>(&root->transform());
        tweenRootGroup = root->GetComponent<engine::CanvasGroup>();
    }
    OnMoneyChanged();
}

void ItemTopBar::Start() {
    GameData* data = MyGame::data;
    // A handle that is already set means the listener is in place, so a second Start adds no
    // duplicate.
    if (!data || currencyListener_) return;
    listenedData_ = data;
    // The callback asks a Ref for the bar instead of holding this, so a call that comes after the
    // bar is gone does nothing.
    currencyListener_ = data->onCurrencyChanged.Add([self = engine::Ref<ItemTopBar>(this)] {
        if (ItemTopBar* bar = self.get()) bar->OnMoneyChanged();
    });
    // Balances may have moved between Init and the bar's first frame.
    OnMoneyChanged();
}

void ItemTopBar::OnDestroy() {
    // The remembered pointer is compared before it is used: if MyGame::data has been replaced or
    // cleared since Start, the old listener list may be gone too and must not be touched.
    if (currencyListener_ && listenedData_ && listenedData_ == MyGame::data)
        listenedData_->onCurrencyChanged.Remove(currencyListener_);
    currencyListener_ = 0;
    listenedData_ = nullptr;
}

void ItemTopBar::OnMoneyChanged() {
    const GameData* data = MyGame::data;
    if (!data) return;
    StringUtils::moneyToSDKString(data->GetCurrency(CurrencyID::COIN), moneySb);
    MenuUI::SetText(textCoin, moneySb);
    StringUtils::moneyToSDKString(data->GetCurrency(CurrencyID::GEM), gemSb);
    MenuUI::SetText(textGem, gemSb);
    // Energy is not read through GetCurrency like the other two: Power supplies its own display
    // text.
    if (const Power* power = MyGame::power) MenuUI::SetText(textPower, power->Show());
}

void ItemTopBar::AddOne(CurrencyID id) {
    MenuUI::PlayButtonSound();
    // A unit for free is a tester's shortcut only; players get the shop's page of that currency.
    if (GameDebug::Instance && GameDebug::Instance->FREE_TOP_BAR_UNITS) {
        if (GameData* data = MyGame::data) data->AddCurrency(id, 1);
        return;
    }
    // Whatever is neither gem nor coin falls through to the energy page.
    PanelShop::Open(id == CurrencyID::GEM ? ShopID::GEM : id == CurrencyID::COIN ? ShopID::COIN : ShopID::POWER);
}

void ItemTopBar::InTween() {
    if (!tweenRoot) return;
    // Tweens left from an earlier entry are stopped first, or they would pull against the new
    // ones.
    engine::Tween::Kill(*tweenRoot->gameObject());
    if (tweenRootGroup) UITweens::FadeGroup(*tweenRootGroup, 0, 1, 0.2f, 0.25f);
    // Only the height moves, from 100 to 0; x is read from the bar and passed as both start and
    // end.
    UITweens::MoveAnchored(*tweenRoot, {tweenRoot->anchoredPosition().x, 100}, {tweenRoot->anchoredPosition().x, 0},
                           0.3f, 0.15f);
}

}  // namespace cargame
