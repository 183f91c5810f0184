/*
 * Compares the currency bar with the live player balances, covering the texts it draws, the effect
 * of its plus buttons with and without the testers' switch, and its entry animation. The tests run
 * on the booted menu of the base fixture, read the drawn texts by widget path and hold them
 * against `data`. The fixture waits out the menu's entry before a test body starts, so the bar is
 * at rest when it is read or tapped.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/strings/StringUtils.h"
#include "foundation/time/Power.h"
#include "frontend/main/ItemTopBar.h"
#include "frontend/main/MainMenuFixture.h"
#include "frontend/shop/PanelShop.h"

namespace cargame::testing {
namespace {

class ItemTopBarTest : public MainMenuTest {
protected:
    engine::GameObject* Bar() const { return ui->topBar()->gameObject(); }
    std::string Amount(const std::string& currency) const {
        return PartText(Bar(), "Root/Currencies/" + currency + "/Text_Number");
    }
    std::string Expected(CurrencyID id) const {
        // Energy is drawn as the amount over a fixed 60, so a balance of 61 must read "61/60".
        if (id == CurrencyID::POWER) return std::to_string(data->GetCurrency(id)) + "/" + "60";
        return StringUtils::moneyToSDKString(data->GetCurrency(id));
    }
};

TEST_F(ItemTopBarTest, ShowsTheBalancesOfTheThreeCurrencies) {
    ASSERT_NE(dynamic_cast<ItemTopBar*>(ui->topBar()), nullptr);
    EXPECT_EQ(Amount("Coin"), "1,000");
    EXPECT_EQ(Amount("Gem"), "40");
    EXPECT_EQ(Amount("Power"), "60/60");
}

TEST_F(ItemTopBarTest, WithTheTestersSwitchEachPlusRaisesItsAmountByExactlyOneAndRedrawsAllThree) {
    GameDebug::Instance->FREE_TOP_BAR_UNITS = true;
    struct Case {
        const char* name;
        CurrencyID id;
    };
    for (const Case c :
         {Case{"Coin", CurrencyID::COIN}, Case{"Gem", CurrencyID::GEM}, Case{"Power", CurrencyID::POWER}}) {
        // Read inside the loop, so the check is a difference of one and doesn't depend on the
        // starting balance.
        const int before = data->GetCurrency(c.id);
        Tap(Part(Bar(), std::string("Root/Currencies/") + c.name + "/Button_Add"));
        EXPECT_EQ(data->GetCurrency(c.id), before + 1) << c.name;
        EXPECT_EQ(Amount("Coin"), Expected(CurrencyID::COIN)) << c.name;
        EXPECT_EQ(Amount("Gem"), Expected(CurrencyID::GEM)) << c.name;
        EXPECT_EQ(Amount("Power"), Expected(CurrencyID::POWER)) << c.name;
    }
    // The player started on a full 60, so this also proves that the plus isn't capped at the
    // maximum.
    EXPECT_EQ(Amount("Power"), "61/60");
    // The switch sits in the shared GameDebug instance, not in the fixture, so the test puts it
    // back itself.
    GameDebug::Instance->FREE_TOP_BAR_UNITS = false;
}

TEST_F(ItemTopBarTest, EachPlusOpensTheShopOnItsCurrencysPageAndGivesNothing) {
    struct Case {
        const char* name;
        CurrencyID id;
        ShopID page;
    };
    for (const Case c : {Case{"Gem", CurrencyID::GEM, ShopID::GEM}, Case{"Coin", CurrencyID::COIN, ShopID::COIN},
                         Case{"Power", CurrencyID::POWER, ShopID::POWER}}) {
        const int before = data->GetCurrency(c.id);
        // From the second case on, the shop is already open. Tap demands a visible button, so the
        // bar has to stay shown over the shop.
        Tap(Part(Bar(), std::string("Root/Currencies/") + c.name + "/Button_Add"));
        auto* shop = dynamic_cast<PanelShop*>(ui->currentScreen());
        ASSERT_NE(shop, nullptr) << c.name;
        EXPECT_EQ(shop->currentPage(), c.page) << c.name;
        const int page = static_cast<int>(c.page);
        // The page's enum value doubles as its index in `contents`. Exactly that one may be
        // active, which also catches a previous page left open.
        for (int i = 0; i < PanelShop::kPages; ++i)
            EXPECT_EQ(shop->contents[i]->activeInHierarchy(), i == page) << c.name << " page " << i;
        EXPECT_EQ(data->GetCurrency(c.id), before) << c.name;
    }
}

TEST_F(ItemTopBarTest, ABalanceChangedElsewhereIsRedrawnAtOnce) {
    // 1,000 + 123,456 = 124,456, read without a frame in between, so the redraw must happen within
    // the call.
    data->AddCurrency(CurrencyID::COIN, 123456);
    EXPECT_EQ(Amount("Coin"), "124,456");
    MyGame::power->Minus();
    EXPECT_EQ(Amount("Power"), "50/60");
}

TEST_F(ItemTopBarTest, TheEntryAnimationDropsTheBarInAndFadesItUp) {
    auto& root = static_cast<engine::RectTransform&>(Part(Bar(), "Root")->transform());
    auto* group = root.gameObject()->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Started again by hand and checked before a frame passes: the call itself must set the raised
    // position and the zero alpha.
    static_cast<ItemTopBar*>(ui->topBar())->InTween();
    EXPECT_FLOAT_EQ(root.anchoredPosition().y, 100);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // Long enough for the animation to have ended, so the final values are compared and not some
    // point on the way.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(root.anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

}  // namespace
}  // namespace cargame::testing
