#pragma once

#include <array>
#include <functional>

#include "frontend/core/IScreen.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace cargame {

struct DBShop;
class ItemBase;

// One article of the shop (template "Item_Shop"): its name, icon, amount or chest contents, price and buy button.
class ItemShop : public IScreen {
public:
    struct Data : ScreenData {
        const DBShop* db;
        explicit Data(const DBShop* db) : db(db) {}
    };
    static constexpr int CARD_COUNT = 3;

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData* data) override;
    // Writes the price again: a real-money price may have arrived from the store since.
    void Show() override;
    void Hide() override {}

    engine::Text* textTitle = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Button* buttonBuy = nullptr;
    ItemBase* itemPrice = nullptr;
    ItemBase* itemMoney = nullptr;
    ItemBase* itemCount = nullptr;
    std::array<ItemBase*, CARD_COUNT> itemCards{};
    engine::GameObject* effectBGRoot = nullptr;
    engine::GameObject* effectFGRoot = nullptr;
    std::function<void(const DBShop&)> onBuy;
    const DBShop* db = nullptr;

private:
    void ShowPrice();
};

}  // namespace cargame
