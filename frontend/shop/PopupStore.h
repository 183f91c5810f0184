#pragma once

#include <functional>

#include "frontend/core/IScreen.h"
#include "platform/purchase/DesktopStore.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace cargame {

// The desktop store's payment dialog ("Popup_Store"): the product, its price, Buy and Cancel. It answers the
// store exactly once: Buy pays, Cancel, the close button or the dialog going away any other way cancels.
class PopupStore : public IScreen {
public:
    struct Data : ScreenData {
        StoreDialogRequest request;
        std::function<void(bool paid)> answer;
        Data(StoreDialogRequest request, std::function<void(bool)> answer)
            : request(std::move(request)), answer(std::move(answer)) {}
    };

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData* data) override;
    void Show() override;
    void Hide() override {}
    void OnDisable() override;

    engine::Text* textTitle = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Text* textProduct = nullptr;
    engine::Text* textDescription = nullptr;
    engine::Text* textPrice = nullptr;
    engine::Button* buttonBuy = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Button* buttonClose = nullptr;

private:
    void Answer(bool paid);

    StoreDialogRequest request;
    std::function<void(bool)> answer;
};

}  // namespace cargame
