#pragma once

#include <array>
#include <vector>

#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace cargame {

class ItemShop;
class ItemShopToggle;

// The shop ("Panel_Shop"): the articles of the shop table on four tabbed pages (chests, gems, coins, energy), a
// row of cards each that scrolls sideways. Tab and Shift+Tab switch pages; the buy buttons go to the shop's
// rules, which run the purchase.
class PanelShop : public IScreen {
public:
    static constexpr int kPages = 4;

    // Shows the shop on `page` (the top bar's "+" buttons).
    static void Open(ShopID page);

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    void Show() override;
    void Hide() override {}
    void Update() override;

    void OnToggleClick(ShopID id);
    // Selects the page's tab, which shows the page.
    void SelectPage(ShopID id);
    ShopID currentPage() const { return currentPage_; }

    engine::Text* textBack = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    std::array<engine::GameObject*, kPages> contents{};
    engine::GameObject* info = nullptr;
    std::vector<ItemShopToggle*> toggles;
    std::vector<ItemShop*> items;

private:
    void CreateArticles();

    ShopID currentPage_ = ShopID::CHEST;
};

}  // namespace cargame
