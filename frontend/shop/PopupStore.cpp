/*
 * Asks the player to confirm or refuse a purchase and passes the choice to the callback that came
 * with the request. InitValue stores both, Show fills the widgets from the request, and the
 * buttons, a newer request and OnDisable all end in Answer. A callback still held in the answer
 * member means the question is open; Answer takes it out before calling it, so the first way of
 * closing the dialog decides.
 */
#include "frontend/shop/PopupStore.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "platform/sound/SoundManager.h"
#include "progression/shop/ShopData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupStore);

namespace {

constexpr float kShowSeconds = 0.2f;

}  // namespace

void PopupStore::Init(engine::GameObject* item) {
    namespace p = ui::Popup_Store;
    textTitle = UIUtils::getComponent<engine::Text>(item, p::Dialog_Text_Title);
    imageIcon = UIUtils::getComponent<engine::Image>(item, p::Dialog_Icon);
    textProduct = UIUtils::getComponent<engine::Text>(item, p::Dialog_Text_Product);
    textDescription = UIUtils::getComponent<engine::Text>(item, p::Dialog_Text_Description);
    textPrice = UIUtils::getComponent<engine::Text>(item, p::Dialog_Text_Price);
    buttonBuy = UIUtils::getComponent<engine::Button>(item, p::Dialog_Button_Buy);
    buttonCancel = UIUtils::getComponent<engine::Button>(item, p::Dialog_Button_Cancel);
    buttonClose = UIUtils::getComponent<engine::Button>(item, p::Dialog_Button_Close);
    MenuUI::SetText(textTitle, StrData::GetStr(STR::STORE_TITLE));
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, p::Dialog_Text_Note), StrData::GetStr(STR::STORE_NOTE));
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, p::Dialog_Button_Buy_Text),
                    StrData::GetStr(STR::STORE_BUY));
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, p::Dialog_Button_Cancel_Text),
                    StrData::GetStr(STR::CANCEL));
    MenuUI::OnClick(buttonBuy, [this] {
        MenuUI::PlayButtonSound();
        Answer(true);
    });
    const auto cancel = [this] {
        if (MyGame::soundManager) MyGame::soundManager->playSound(SoundType::Back);
        Answer(false);
    };
    MenuUI::OnClick(buttonCancel, cancel);
    MenuUI::OnClick(buttonClose, cancel);
}

void PopupStore::InitValue(const ScreenData* data) {
    const Data& d = DataAs<Data>(data);
    // A dialog still open for another purchase is cancelled by the new one.
    if (answer) Answer(false);
    // Stored only after the earlier callback has been dealt with: Answer takes whatever the member
    // holds, so storing first would cancel the new purchase instead of the old one.
    request = d.request;
    answer = d.answer;
}

void PopupStore::Show() {
    MenuUI::SetText(textProduct, request.title);
    MenuUI::SetText(textDescription, request.description);
    MenuUI::SetText(textPrice, request.price);
    if (imageIcon && MyGame::shop && SpriteManager::Instance()) {
        // The request is matched to a shop row by product id to find its icon. The loop runs to
        // the end, so if several rows share the id, the last one sets the picture.
        for (const DBShop* row : MyGame::shop->GetBuyItems()) {
            if (ShopData::ProductId(*row) != request.productId) continue;
            imageIcon->sprite = SpriteManager::Instance()->GetSprite(row->icon);
            imageIcon->SetNativeSize();
        }
    }
    if (engine::GameObject* dialog = UIUtils::getChildObject(gameObject(), ui::Popup_Store::Dialog))
        UITweens::ScaleFrom(dialog->transform(), 0.6f, 1, kShowSeconds, 0, engine::Ease::OutBack).SetUpdate(true);
}

// Covers the dialog being hidden without a button press. After a button the callback is already
// gone, so no second answer is sent.
void PopupStore::OnDisable() {
    if (answer) Answer(false);
}

// The callback is taken out before Remove, because Remove may disable the object and so bring in
// OnDisable; if that still found a callback, a Buy would be reported as a cancel.
void PopupStore::Answer(bool paid) {
    auto answered = std::move(answer);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly for
    // the tests that rely on it.
    answer = nullptr;
    if (gameObject()->activeSelf()) Remove();
    // Called last and from the local copy, so it may start another purchase: nothing after it here
    // touches the members a new request would fill.
    if (answered) answered(paid);
}

}  // namespace cargame
