/*
 * Fills the credits card with its captions and lets one button, or the back key, close it. Init
 * finds the card and the button and stores them; Show animates the stored card, so Init has to run
 * before it.
 */
#include "frontend/match/PopupTeam.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Text.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupTeam);

void PopupTeam::Init(engine::GameObject* item) {
    info = UIUtils::getChildObject(item, ui::Popup_Team::Info);
    buttonAccept = UIUtils::getComponent<engine::Button>(item, ui::Popup_Team::Info_Button_Accept);
    const auto text = [item](std::string_view path) { return UIUtils::getComponent<engine::Text>(item, path); };
    Localize(text(ui::Popup_Team::Info_Text_Title), STR::STAFF);
    Localize(text(ui::Popup_Team::Info_Button_Accept_Text), STR::OK);
    Localize(text(ui::Popup_Team::Info_Name), STR::TEAM_NAME);
    Localize(text(ui::Popup_Team::Info_Role), STR::TEAM_ROLE);
    Localize(text(ui::Popup_Team::Info_Tools), STR::TEAM_TOOLS);
    Localize(text(ui::Popup_Team::Info_Type), STR::TEAM_TYPE);
    Localize(text(ui::Popup_Team::Info_Thanks), STR::TEAM_THANKS);
    // The listener captures this popup and calls its Remove(); if the layout has no accept button,
    // the wiring is skipped.
    if (buttonAccept) buttonAccept->onClick.AddListener([this] { Remove(); });
    engine::FocusScope::SetBackButton(item, buttonAccept);  // Esc closes the credits too
}

// Grows the card from scale 0 to 1 over 0.25; without a card from Init there is no animation.
void PopupTeam::Show() {
    if (info) UITweens::ScaleFrom(info->transform(), 0, 1, kCardInDuration);
}

}  // namespace cargame
