/*
 * Builds the shop panel and switches between its pages. Init hides the pages, fills them with
 * cards from the shop table, then makes a tab for each page whose callback leads to OnToggleClick.
 * Open and the Tab key go through SelectPage, which reaches OnToggleClick by way of the toggle's
 * event or directly, and that method makes one page the scroll view's content. A ShopID's number
 * is the page index throughout, and a card's buy button hands its row to ShopScreens::Buy.
 */
#include "frontend/shop/PanelShop.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "frontend/shop/ItemShop.h"
#include "frontend/shop/ItemShopToggle.h"
#include "frontend/shop/ShopScreens.h"
#include "platform/sound/SoundManager.h"
#include "progression/shop/ShopData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PanelShop);

namespace {

// The cards of a page, left to right, and the margin round them.
constexpr float kCardWidth = 210;
constexpr float kCardGap = 24;
constexpr float kPageMargin = 14;
constexpr float kShowSeconds = 0.25f;

// Gives null both for a null object and for one whose transform is not a RectTransform, so callers
// need a single test.
engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(&go->transform()) : nullptr;
}

}  // namespace

void PanelShop::Open(ShopID page) {
    UIManager* ui = MyGame::uiManager.get();
    if (!ui) return;
    ui->ShowPanel(UIConst::PANEL_SHOP);
    // The cast fails when some other screen is current, and then no page is selected.
    if (auto* shop = dynamic_cast<PanelShop*>(ui->currentScreen())) shop->SelectPage(page);
}

void PanelShop::Init(engine::GameObject* item) {
    info = UIUtils::getChildObject(item, ui::Panel_Shop::Info);
    scrollRect = UIUtils::getComponent<engine::ScrollRect>(item, ui::Panel_Shop::Info_ScrollView);
    for (int i = 0; i < kPages; ++i) {
        contents[i] = UIUtils::getChildObject(item, ui::Panel_Shop::Pages[i]);
        MenuUI::SetShown(contents[i], false);
    }
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, ui::Panel_Shop::Title_Text_Title),
                    StrData::GetStr(STR::SHOP));
    // Needs the contents filled by the loop above, since a row whose page object is missing gets
    // no card.
    CreateArticles();
    for (int i = 0; i < kPages; ++i) {
        const ItemShopToggle::Data data(static_cast<ShopID>(i));
        ItemShopToggle* tab = UIUtils::addComponent<ItemShopToggle>(item, ui::Panel_Shop::Toggles[i], &data);
        if (!tab) continue;
        tab->onClick = [this](ShopID id) { OnToggleClick(id); };
        toggles.push_back(tab);
    }
    // Comes after the callbacks are assigned, so that the change event raised here can reach
    // OnToggleClick and open the first page.
    if (!toggles.empty()) toggles[0]->SetDefaultToggle();

    textBack = UIUtils::getComponent<engine::Text>(item, ui::Panel_Shop::Button_Back_Text);
    buttonBack = UIUtils::getComponent<engine::Button>(item, ui::Panel_Shop::Button_Back);
    MenuUI::SetText(textBack, StrData::GetStr(STR::BACK));
    MenuUI::OnClick(buttonBack, [] {
        if (MyGame::soundManager) MyGame::soundManager->playSound(SoundType::Back);
        if (UIManager* ui = MyGame::uiManager.get()) ui->ShowPanel(UIConst::PANEL_MAIN);
    });
}

void PanelShop::CreateArticles() {
    const ShopData* shop = MyGame::shop;
    if (!shop) return;
    std::array<int, kPages> count{};
    for (const DBShop& row : shop->GetItems()) {
        const int page = static_cast<int>(row.id);
        // The id comes from table data and is used as an array index, so anything outside 0 to 3
        // is dropped here.
        if (page < 0 || page >= kPages || !contents[page]) continue;
        const ItemShop::Data data(&row);
        ItemShop* article = UIManager::loadItem<ItemShop>(contents[page], UIConst::ITEM_SHOP, &data);
        if (!article) continue;
        article->onBuy = [](const DBShop& bought) { ShopScreens::Buy(bought); };
        // Only cards that were made advance the count, so a failed one leaves no hole in the row.
        // The third card of a page sits at 14 + 2 * (210 + 24) = 482.
        if (engine::RectTransform* rect = RectOf(article->gameObject()))
            rect->SetAnchoredPosition({kPageMargin + count[page] * (kCardWidth + kCardGap), 0});
        ++count[page];
        items.push_back(article);
    }
    for (int i = 0; i < kPages; ++i) {
        if (engine::RectTransform* rect = RectOf(contents[i])) {
            // Two margins, the cards and the gaps between them: three cards need 28 + 630 + 48 =
            // 706. For an empty page max stops the gap count from becoming -1, which leaves a
            // width of 28.
            const float width = 2 * kPageMargin + count[i] * kCardWidth + std::max(0, count[i] - 1) * kCardGap;
            rect->SetSizeDelta({width, rect->sizeDelta().y});
        }
    }
}

void PanelShop::Show() {
    if (info) UITweens::ScaleFrom(info->transform(), 0, 1, kShowSeconds);
    // Prices the store sent since the shop was last shown.
    for (ItemShop* article : items)
        if (article) article->Show();
}

void PanelShop::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Tab)) return;
    const bool back = engine::Input::GetKey(engine::KeyCode::LeftShift) || engine::Input::GetKey(engine::KeyCode::RightShift);
    // Going back adds 3 instead of subtracting 1, which keeps the remainder from turning negative:
    // from page 0, (0 + 3) % 4 = 3. Going forward from page 3, (3 + 1) % 4 = 0.
    const int next = (static_cast<int>(currentPage_) + (back ? kPages - 1 : 1)) % kPages;
    SelectPage(static_cast<ShopID>(next));
}

void PanelShop::SelectPage(ShopID id) {
    const int i = static_cast<int>(id);
    if (i < 0 || i >= static_cast<int>(toggles.size())) return;
    // A tab that is off is switched on and its change event opens the page. A tab already on has
    // no change to report, so the page is opened by a direct call.
    if (toggles[i]->toggle && !toggles[i]->toggle->isOn()) {
        toggles[i]->SetDefaultToggle();
    } else {
        OnToggleClick(id);
    }
}

// The scroll view lets go of the old page before the pages are hidden, and the new page is placed
// and attached before it is shown. An id without a page ends with all pages hidden and no content,
// though currentPage_ already holds that id.
void PanelShop::OnToggleClick(ShopID id) {
    currentPage_ = id;
    if (scrollRect) scrollRect->content = nullptr;
    for (engine::GameObject* page : contents) MenuUI::SetShown(page, false);
    const int i = static_cast<int>(id);
    if (i < 0 || i >= kPages || !contents[i]) return;
    // The page starts at its first card; set directly, as the view may not be laid out yet.
    if (engine::RectTransform* page = RectOf(contents[i])) page->SetAnchoredPosition({0, page->anchoredPosition().y});
    if (scrollRect) {
        scrollRect->content = RectOf(contents[i]);
        // Speed left over from scrolling the previous page would otherwise carry the new one away
        // from its first card.
        scrollRect->StopMovement();
    }
    MenuUI::SetShown(contents[i], true);
}

}  // namespace cargame
