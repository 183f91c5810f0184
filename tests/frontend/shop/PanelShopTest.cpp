/*
 * Opens the shop from the main menu and checks its cards, tabs, prices and purchases against the
 * shop data, the player's currencies and the store's ledger. Money purchases run through a
 * DesktopStore handed to the PurchaseManager, whose dialog is shown by the shop's own screens,
 * while gem purchases change the currencies directly. The ledger file in the test's data folder
 * links the two fixtures: the first reads it after buying, the second writes it before the boot to
 * imitate an interrupted payment. Clicks are followed by stepped frames, since screens and store
 * answer over frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/os/Files.h"
#include "engine/ui/Text.h"
#include "foundation/boot/GameConstData.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIConst.h"
#include "frontend/loading/BootedGameTest.h"
#include "frontend/popups/PopupMessage.h"
#include "frontend/shop/ItemShop.h"
#include "frontend/shop/PanelShop.h"
#include "frontend/shop/ShopScreens.h"
#include "platform/purchase/DesktopStore.h"
#include "platform/purchase/PurchaseManager.h"
#include "progression/shop/ShopData.h"

namespace cargame::testing {
namespace {

// The page number is appended directly, hence the trailing slash: page 1 is
// "Panel_Shop/Info/ScrollView/Viewport/1".
constexpr const char* kCards = "Info/ScrollView/Viewport/";

// The shipped game on the main menu; the shop opened from the menu's shop button. Prices are written for en_US.
class PanelShopTest : public BootedGameTest {
protected:
    // The store is replaced only after the boot, when PurchaseManager::Instance is there to take
    // it, and the main page must be up because OpenShop clicks a button on it.
    void SetUp() override {
        BootedGameTest::SetUp();
        StepSeconds(4);
        ASSERT_EQ(CurrentPage(), UIConst::PANEL_MAIN);
        UseStore(CARGAME_SOURCE_ASSETS "/AssetsBundle/Store.json");
    }
    // The desktop store on a price list, in the player's data folder of the test, and a frame for it to answer.
    void UseStore(const std::filesystem::path& priceList) {
        auto store = std::make_unique<DesktopStore>(
            DesktopStoreSettings{priceList, content.dataFolder() / "purchases.json", "en_US"});
        // The dialog has to be set before the move below, which leaves this pointer empty and
        // makes the manager the owner. Initialisation comes last, so that it asks the new
        // provider.
        store->SetDialog(ShopScreens::OpenStoreDialog);
        PurchaseManager::Instance->SetProvider(std::move(store));
        PurchaseManager::Instance->InitializePurchasing();
        Step();
    }

    // Gives null when the screen that came up is not a PanelShop, so tests that use the pointer
    // assert it first.
    PanelShop* OpenShop() {
        Click(Find("Panel_Main/Buttons/Button_Shop"));
        Step(20);
        return dynamic_cast<PanelShop*>(ui->currentScreen());
    }
    // Gives null for a page that is not found or an index past its last card; TextOf and ShownIn
    // accept that null as their root.
    engine::GameObject* Card(int page, int index) const {
        engine::GameObject* p = Find("Panel_Shop/" + std::string(kCards) + std::to_string(page));
        return p && index < static_cast<int>(p->childCount()) ? p->GetChild(index) : nullptr;
    }
    // A missing element gives a marker text with its path instead of a crash, so a failed
    // comparison says which element was not found.
    std::string TextOf(engine::GameObject* root, const std::string& path) const {
        engine::GameObject* go = root ? root->FindChildPath(path) : nullptr;
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<missing " + path + ">";
    }
    // The element is switched on (its page may be hidden).
    static bool ShownIn(engine::GameObject* root, const std::string& path) {
        engine::GameObject* go = root ? root->FindChildPath(path) : nullptr;
        return go && go->activeSelf();
    }
    // The text may stand in any of the popup's slots, so they are all searched. Without a message
    // popup the loop never starts and the answer is false.
    bool Notice(STR key) const {
        const PopupMessage* message = ui->popupMessage();
        for (int slot = 0; message && slot < PopupMessage::kSlotCount; ++slot)
            if (message->SlotText(slot) == StrData::GetStr(key)) return true;
        return false;
    }
    // Buys the article at (page, index) with its button and lets the screens answer.
    void BuyCard(int page, int index) {
        Click(Card(page, index)->FindChildPath("Button_Buy"));
        Step(5);
    }
    // A ledger that was never written reads as an empty string, which is how the cancelled
    // purchase is recognised as having left no record.
    std::string Ledger() const {
        return engine::ReadFile(content.dataFolder() / "purchases.json").value_or("");
    }
};


TEST_F(PanelShopTest, EveryRowIsACardOnItsTabsPageShowingWhatItSellsAndItsPrice) {
    PanelShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentPage(), ShopID::CHEST);
    for (int page = 0; page < PanelShop::kPages; ++page) {
        const auto rows = MyGame::shop->GetItemsOfTab(static_cast<ShopID>(page));
        // Equal counts are asserted before the loop because cards and rows are matched by
        // position: card i must show row i.
        ASSERT_EQ(Find("Panel_Shop/" + std::string(kCards) + std::to_string(page))->childCount(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            engine::GameObject* card = Card(page, static_cast<int>(i));
            const DBShop& row = *rows[i];
            EXPECT_EQ(TextOf(card, "Text_Title"), StrData::GetStr(row.name));
            const bool chest = row.id == ShopID::CHEST;
            EXPECT_EQ(ShownIn(card, "Item_Base_Count"), !chest) << row.index;
            for (int c = 0; c < ItemShop::CARD_COUNT; ++c) EXPECT_EQ(ShownIn(card, "Cards/" + std::to_string(c)), chest);
            // Money prices are texts that come through the shop data from the store, while other
            // prices are plain numbers in the row, so the button has a separate element for each
            // and only one may be on.
            const bool money = row.currencyID == CurrencyID::MONEY;
            EXPECT_EQ(ShownIn(card, "Button_Buy/Item_Base_Money"), money) << row.index;
            EXPECT_EQ(ShownIn(card, "Button_Buy/Item_Base_Price"), !money) << row.index;
            if (money) {
                EXPECT_EQ(TextOf(card, "Button_Buy/Item_Base_Money/Text_Info"), MyGame::shop->GetPrice(row));
            } else {
                EXPECT_EQ(TextOf(card, "Button_Buy/Item_Base_Price/Text_Info"), std::to_string(row.currencyCount));
            }
        }
    }
    // The loop above compares the cards with the shop data itself, so a wrong value in the data
    // would pass it. These literal values pin a few cards down independently.
    EXPECT_EQ(TextOf(Card(0, 0), "Cards/1/Text_Info"), "x 0~1") << "the silver chest's blue cards";
    EXPECT_EQ(TextOf(Card(1, 0), "Item_Base_Count/Text_Info"), "80");
    EXPECT_EQ(TextOf(Card(1, 0), "Button_Buy/Item_Base_Money/Text_Info"), "$0.99");
}

TEST_F(PanelShopTest, PricesShowBuyUntilTheStoreHasThemAndItsPricesAfter) {
    const auto list = content.dataFolder() / "Store.json";
    UseStore(list);  // no price list yet: the store keeps failing
    OpenShop();
    EXPECT_EQ(TextOf(Card(1, 1), "Button_Buy/Item_Base_Money/Text_Info"), StrData::GetStr(STR::GET_PRICE));
    std::filesystem::copy_file(CARGAME_SOURCE_ASSETS "/AssetsBundle/Store.json", list);
    // The store tries again by itself: once the list is in place, 1.1 seconds of frames are enough
    // for it to initialise without another InitializePurchasing call.
    StepSeconds(1.1);
    ASSERT_TRUE(PurchaseManager::Instance->IsInitialized());
    // The shop is left and opened again, so the price is read from a freshly opened panel; nothing
    // is checked about a panel that stayed open while the store became ready.
    Click(Find("Panel_Shop/Button_Back"));
    OpenShop();
    EXPECT_EQ(TextOf(Card(1, 1), "Button_Buy/Item_Base_Money/Text_Info"), "$4.99");
}

TEST_F(PanelShopTest, TabsAndTheTabKeySwitchPages) {
    PanelShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // One digit per page in tab order, so "0010" means that page 2 alone is visible. A string
    // shows in one comparison that the right page is on and the others are off.
    const auto shownPages = [&] {
        std::string shown;
        for (int i = 0; i < PanelShop::kPages; ++i) shown += shop->contents[i]->activeInHierarchy() ? "1" : "0";
        return shown;
    };
    EXPECT_EQ(shownPages(), "1000");
    Click(Find("Panel_Shop/Info/Down/Toggle_2"));
    EXPECT_EQ(shownPages(), "0010");
    EXPECT_TRUE(Shown("Panel_Shop/Info/Down/Toggle_2/Checkmark/Text"));
    EXPECT_FALSE(Shown("Panel_Shop/Info/Down/Toggle_0/Checkmark/Text"));
    // Press and release each get a frame of their own, so the next press counts as a new one and
    // moves exactly one page.
    engine::Input::InjectKey(engine::KeyCode::Tab, true);
    Step();
    engine::Input::InjectKey(engine::KeyCode::Tab, false);
    Step();
    EXPECT_EQ(shownPages(), "0001");
    engine::Input::InjectKey(engine::KeyCode::Tab, true);
    Step();
    engine::Input::InjectKey(engine::KeyCode::Tab, false);
    Step();
    EXPECT_EQ(shownPages(), "1000") << "round to the first";
    // Shift goes down before Tab and stays down through the frame that sees the press. From page 0
    // a step back wraps round to page 3.
    engine::Input::InjectKey(engine::KeyCode::LeftShift, true);
    engine::Input::InjectKey(engine::KeyCode::Tab, true);
    Step();
    engine::Input::InjectKey(engine::KeyCode::Tab, false);
    engine::Input::InjectKey(engine::KeyCode::LeftShift, false);
    Step();
    EXPECT_EQ(shownPages(), "0001") << "Shift+Tab goes back";
    Click(Find("Panel_Shop/Button_Back"));
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_MAIN);
}

TEST_F(PanelShopTest, AChestForGemsNeedsEveryGemAndOpensInTheChestShow) {
    OpenShop();
    const int price = MyGame::shop->GetItemByName(2).currencyCount;  // the GOLD chest
    // One gem short is the closest failing case: the purchase must be refused with a notice and
    // leave the balance untouched. The second half repeats it with exactly the price.
    MyGame::data->SetCurrency(CurrencyID::GEM, price - 1);
    BuyCard(0, 1);
    EXPECT_TRUE(Notice(STR::INSUFFICIENT_GEM));
    EXPECT_EQ(MyGame::data->GetCurrency(CurrencyID::GEM), price - 1);
    EXPECT_FALSE(Shown(UIConst::POPUP_CHEST_SHOW));
    EXPECT_FALSE(Shown(UIConst::POPUP_SPACE));

    MyGame::data->SetCurrency(CurrencyID::GEM, price);
    const int coins = MyGame::data->GetCurrency(CurrencyID::COIN);
    BuyCard(0, 1);
    EXPECT_TRUE(Shown(UIConst::POPUP_CHEST_SHOW));
    EXPECT_FALSE(Shown(UIConst::POPUP_SPACE));
    EXPECT_GT(MyGame::data->GetCurrency(CurrencyID::COIN), coins) << "the chest's coins are the player's at once";
    // Only a drop below the price is asked for, not zero, so the check also holds if the chest's
    // contents include gems.
    EXPECT_LT(MyGame::data->GetCurrency(CurrencyID::GEM), price);
}

TEST_F(PanelShopTest, CoinsForGemsShowInTheItemPopup) {
    OpenShop();
    Click(Find("Panel_Shop/Info/Down/Toggle_2"));
    // The balance is exactly the price of the first coin card, so a correct purchase leaves 0 gems
    // and adds 1000 coins.
    MyGame::data->SetCurrency(CurrencyID::GEM, 10);
    const int coins = MyGame::data->GetCurrency(CurrencyID::COIN);
    BuyCard(2, 0);
    EXPECT_EQ(MyGame::data->GetCurrency(CurrencyID::GEM), 0);
    EXPECT_EQ(MyGame::data->GetCurrency(CurrencyID::COIN), coins + 1000);
    EXPECT_TRUE(Shown(UIConst::POPUP_GET_ITEM));
}

TEST_F(PanelShopTest, AGemPackIsPaidInTheStoresDialogWhileTheScreensWait) {
    OpenShop();
    Click(Find("Panel_Shop/Info/Down/Toggle_1"));
    const int gems = MyGame::data->GetCurrency(CurrencyID::GEM);
    BuyCard(1, 0);
    ASSERT_TRUE(Shown(UIConst::POPUP_STORE));
    EXPECT_TRUE(Shown(UIConst::POPUP_SPACE)) << "nothing else can be touched meanwhile";
    EXPECT_EQ(TextOf(Find(UIConst::POPUP_STORE), "Dialog/Text_Price"), "$0.99");
    EXPECT_EQ(TextOf(Find(UIConst::POPUP_STORE), "Dialog/Text_Product"), StrData::GetStr(STR::MEDIUMGEMS));
    EXPECT_EQ(TextOf(Find(UIConst::POPUP_STORE), "Dialog/Text_Description"), "80 " + StrData::GetStr(STR::CURRENCY_GEM));

    // Cancelling must close both popups, grant nothing and write nothing to the ledger. Buying the
    // same card again afterwards shows that a cancelled attempt does not block the next one.
    Click(Find("Popup_Store/Dialog/Button_Cancel"));
    Step(5);
    EXPECT_FALSE(Shown(UIConst::POPUP_STORE));
    EXPECT_FALSE(Shown(UIConst::POPUP_SPACE));
    EXPECT_TRUE(Notice(STR::PURCHASE_FAILURE));
    EXPECT_EQ(MyGame::data->GetCurrency(CurrencyID::GEM), gems);
    EXPECT_EQ(Ledger(), "");

    BuyCard(1, 0);
    Click(Find("Popup_Store/Dialog/Button_Buy"));
    Step(5);
    EXPECT_EQ(MyGame::data->GetCurrency(CurrencyID::GEM), gems + 80);
    EXPECT_TRUE(Shown(UIConst::POPUP_GET_ITEM));
    EXPECT_FALSE(Shown(UIConst::POPUP_SPACE));
    // The gems have been granted by now, and the ledger must record it, otherwise the payment
    // would still look open at the next start.
    EXPECT_NE(Ledger().find("\"consumed\""), std::string::npos);
}

// A player whose last run was stopped after paying for a gem pack and before receiving it.
class RestoredPurchaseTest : public BootedGameTest {
protected:
    // The ledger has to be on disk before the boot that picks it up. The stream is a temporary, so
    // it is flushed and closed at the end of its statement, before the base SetUp runs.
    void SetUp() override {
        std::ofstream(content.dataFolder() / "purchases.json")
            << R"({"version": 1, "purchases": [{"transaction": "D-1", "product": "BIGGEMS", "state": "paid"}]})";
        BootedGameTest::SetUp();
    }
};

TEST_F(RestoredPurchaseTest, APaymentNeverGrantedIsGrantedAndToldAtStart) {
    Step(2);
    // The pack's 450 gems come on top of the starting balance, exactly once.
    EXPECT_EQ(MyGame::data->GetCurrency(CurrencyID::GEM), MyGame::consts->GetData()->INITIAL_GEM + 450);
    EXPECT_TRUE(Shown(UIConst::POPUP_GET_ITEM));
    const auto ledger = engine::ReadFile(content.dataFolder() / "purchases.json").value_or("");
    EXPECT_NE(ledger.find("\"consumed\""), std::string::npos);
    // The entry must have changed its state: a "paid" left beside the "consumed" would mean a
    // payment still waiting to be granted.
    EXPECT_EQ(ledger.find("\"paid\""), std::string::npos);
}

}  // namespace
}  // namespace cargame::testing
