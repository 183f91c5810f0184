/*
 * Runs one shop tab: it finds the tab's widgets, captions them from the ShopID it is given and
 * reacts to the engine toggle. Selection lives in that toggle, so SetDefaultToggle only switches
 * it on, and the sound, the checkmark and the call to onClick all hang on its change event. The
 * owner assigns onClick after the tab is made; until then a change is shown but reported to
 * nobody.
 */
#include "frontend/shop/ItemShopToggle.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemShopToggle);

STR ItemShopToggle::GetTitle(ShopID id) {
    switch (id) {
        case ShopID::CHEST: return STR::TOGGLE_CHEST;
        case ShopID::GEM: return STR::TOGGLE_DIAMONDS;
        case ShopID::COIN: return STR::TOGGLE_COIN;
        case ShopID::POWER: return STR::TOGGLE_ENERGY;
        default: return STR::NONE;
    }
}

void ItemShopToggle::Init(engine::GameObject* item) {
    imageHint = UIUtils::getComponent<engine::Image>(item, ui::ItemShopToggle::Hint);
    textTitle = UIUtils::getComponent<engine::Text>(item, ui::ItemShopToggle::Text);
    textCheckmark = UIUtils::getComponent<engine::Text>(item, ui::ItemShopToggle::Checkmark_Text);
    toggle = item->GetComponent<engine::Toggle>();
    if (imageHint) MenuUI::SetShown(imageHint->gameObject(), false);
    if (textCheckmark) MenuUI::SetShown(textCheckmark->gameObject(), toggle && toggle->isOn());
    if (toggle) toggle->onValueChanged.AddListener([this](bool on) { OnValueChanged(on); });
}

void ItemShopToggle::InitValue(const ScreenData* data) {
    id = DataAs<Data>(data).id;
    const std::string caption = StrData::GetStr(GetTitle(id));
    MenuUI::SetText(textTitle, caption);
    // The checkmark carries its own copy of the caption, so both texts must change together.
    MenuUI::SetText(textCheckmark, caption);
}

void ItemShopToggle::SetDefaultToggle() {
    if (toggle) toggle->SetIsOn(true);
}

void ItemShopToggle::OnValueChanged(bool on) {
    MenuUI::PlayButtonSound();
    if (textCheckmark) MenuUI::SetShown(textCheckmark->gameObject(), on);
    // Switching a tab off raises the event too; only the tab going on reports its id.
    if (on && onClick) onClick(id);
}

}  // namespace cargame
