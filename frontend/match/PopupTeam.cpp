#include "frontend/match/PopupTeam.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Text.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupTeam);

void PopupTeam::Init(engine::GameObject* item) {
    info = UIUtils::getChildObject(item, ui::Popup_Team::Info);
    buttonAccept = UIUtils::getComponent<engine::Button>(item, ui::Popup_Team::Info_Button_Accept);
    if (auto* title = UIUtils::getComponent<engine::Text>(item, ui::Popup_Team::Info_Text_Title))
        title->SetText(StrData::GetStr(STR::STAFF));
    if (auto* accept = UIUtils::getComponent<engine::Text>(item, ui::Popup_Team::Info_Button_Accept_Text))
        accept->SetText(StrData::GetStr(STR::OK));
    if (buttonAccept) buttonAccept->onClick.AddListener([this] { Remove(); });
    engine::FocusScope::SetBackButton(item, buttonAccept);  // Esc closes the credits too
}

void PopupTeam::Show() {
    if (info) UITweens::ScaleFrom(info->transform(), 0, 1, kCardInDuration);
}

}  // namespace cargame
