/*
 * Binds the parts that both chest widgets share to their template and turns a tap on the open
 * button into a call of the stored callback.
 */
#include "frontend/main/ItemChest.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"

namespace cargame {

using engine::Text;

void ItemChest::InitChest(engine::GameObject* item, std::string_view waitingTitle, STR title) {
    textTitleWait = UIUtils::getComponent<Text>(item, waitingTitle);
    textTitleNow = UIUtils::getComponent<Text>(item, ui::ItemChest::Button_Open_Text_Title);
    textOpenNow = UIUtils::getComponent<Text>(item, ui::ItemChest::Button_Open_Open_Text);
    buttonOpen = UIUtils::getComponent<engine::Button>(item, ui::ItemChest::Button_Open);
    imageIcon = UIUtils::getComponent<engine::Image>(item, ui::ItemChest::Image_Icon);

    Localize(textTitleWait, title);
    Localize(textTitleNow, title);
    Localize(textOpenNow, STR::OPEN_NOW);
    // The id is read when the tap comes, not captured here, so onOpen gets the kind that the
    // latest InitValue stored.
    MenuUI::OnClick(buttonOpen, [this] {
        MenuUI::PlayButtonSound();
        if (onOpen) onOpen(id);
    });
}

}  // namespace cargame
