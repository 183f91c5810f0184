#pragma once

#include <functional>

#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace cargame {

// One tab of the shop ("Info/Down/Toggle_<n>"): the caption of its page, shown brighter while selected.
class ItemShopToggle : public IScreen {
public:
    struct Data : ScreenData {
        ShopID id;
        explicit Data(ShopID id) : id(id) {}
    };

    static STR GetTitle(ShopID id);

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}
    void SetDefaultToggle();

    engine::Image* imageHint = nullptr;
    engine::Text* textTitle = nullptr;
    engine::Text* textCheckmark = nullptr;
    engine::Toggle* toggle = nullptr;
    ShopID id = ShopID::CHEST;
    std::function<void(ShopID)> onClick;

private:
    void OnValueChanged(bool on);
};

}  // namespace cargame
