/*
 * Draws the free chest in one of two states, chosen anew on each InitValue: waiting with its
 * remaining time, or ready with the open button. Init must run first, because InitValue works on
 * the elements found there.
 */
#include "frontend/main/ItemFreeChest.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "progression/chests/ChestData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemFreeChest);

void ItemFreeChest::Init(engine::GameObject* item) {
    id = ChestID::FREE;
    InitChest(item, ui::Item_FreeChest::Countdown_Text_Title, STR::CHEST_FREE);
    countdown = UIUtils::getChildObject(item, ui::Item_FreeChest::Countdown);
    textHint = UIUtils::getComponent<engine::Text>(item, ui::Item_FreeChest::Countdown_Text_Hint);
    textCountDown = UIUtils::getComponent<engine::Text>(item, ui::Item_FreeChest::Countdown_Text_Time);
    Localize(textHint, STR::NEXT_IN);
}

void ItemFreeChest::InitValue(const ScreenData* data) {
    id = DataAs<Data>(data).id;
    const ChestData* chests = MyGame::chests;
    // Without chest data the widget keeps its last look, and only the id has changed.
    if (!chests) return;
    MenuUI::SetChestIcon(imageIcon, id);
    const bool ready = chests->IsTimeout(id);
    // Both calls hang on one flag, so the countdown and the button never show together.
    MenuUI::SetShown(countdown, !ready);
    MenuUI::SetShown(buttonOpen, ready);
    if (!ready) MenuUI::SetText(textCountDown, chests->GetRemainingTime(id));
}

}  // namespace cargame
