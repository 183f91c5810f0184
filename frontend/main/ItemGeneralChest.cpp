/*
 * Draws one chest slot from a chest kind and a slot index, and hands taps on its three buttons to
 * callbacks set from outside. Init looks up the elements and wires the buttons. Each InitValue
 * then stores the kind and index, asks the chest data for the slot's state and switches the
 * elements to match. The button handlers read the stored values at the tap, so they act on the
 * slot as last drawn.
 */
#include "frontend/main/ItemGeneralChest.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "progression/chests/ChestData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemGeneralChest);

using engine::Button;
using engine::Text;

void ItemGeneralChest::Init(engine::GameObject* item) {
    countdown = UIUtils::getChildObject(item, ui::Item_GeneralChest::Countdown);
    buttonActive = UIUtils::getComponent<Button>(item, ui::Item_GeneralChest::Button_Active);
    buttonOpen = UIUtils::getComponent<Button>(item, ui::Item_GeneralChest::Button_Open);
    buttonQuick = UIUtils::getComponent<Button>(item, ui::Item_GeneralChest::Button_Quick);
    imageIcon = UIUtils::getComponent<engine::Image>(item, ui::Item_GeneralChest::Image_Icon);
    textCountDown = UIUtils::getComponent<Text>(item, ui::Item_GeneralChest::Countdown_Text_Time);
    textOpenNow = UIUtils::getComponent<Text>(item, ui::Item_GeneralChest::Button_Open_Open_Text);
    textQuick = UIUtils::getComponent<Text>(item, ui::Item_GeneralChest::Button_Quick_Text);
    effectActive = UIUtils::getChildObject(item, ui::Item_GeneralChest::Image_Icon_Effect_baoxiang);
    animShake = UIUtils::getComponent<engine::Animator>(item, ui::Item_GeneralChest::Image_Icon);
    animActive = UIUtils::getComponent<engine::Animator>(item, ui::Item_GeneralChest::Button_Active);

    Localize(textOpenNow, STR::OPEN_NOW);
    MenuUI::OnClick(buttonActive, [this] {
        MenuUI::PlayButtonSound();
        if (onActive) onActive(index);
    });
    MenuUI::OnClick(buttonOpen, [this] {
        MenuUI::PlayButtonSound();
        if (onOpen) onOpen(index, id);
    });
    MenuUI::OnClick(buttonQuick, [this] {
        if (onQuick) onQuick(index, id);
    });
}

void ItemGeneralChest::InitValue(const ScreenData* aData) {
    const Data& data = DataAs<Data>(aData);
    id = data.id;
    index = data.index;
    const ChestData* chests = MyGame::chests;
    const GameData* state = MyGame::data;
    if (!chests || !state) return;

    // A kind that counts as none makes the slot empty without asking for a state at that index.
    const ChestSlotState slot = ChestData::IsNone(id) ? ChestSlotState::Empty : chests->GetSlotState(index);
    const bool empty = slot == ChestSlotState::Empty;
    const bool ready = slot == ChestSlotState::Ready;
    // A ready chest counts as opening too, so "still unlocking" is written opening && !ready.
    // Ready gives true and true and shows only the open button; Opening gives true and false and
    // shows the countdown with the quick button.
    const bool opening = ready || slot == ChestSlotState::Opening;
    const bool busy = state->HasGeneralChestOpening();

    // SetChestIcon leaves the image as it is for an empty kind, so hiding the icon here is what
    // keeps the previous chest's picture out of an empty slot.
    if (imageIcon) MenuUI::SetShown(imageIcon->gameObject(), !empty);
    MenuUI::SetChestIcon(imageIcon, id);
    MenuUI::SetShown(countdown, opening && !ready);
    MenuUI::SetShown(buttonQuick, opening && !ready);
    MenuUI::SetShown(buttonOpen, ready);
    // busy concerns the queue as a whole: once one chest is unlocking, the waiting slots lose
    // their activate button.
    const bool canActivate = !empty && !opening && !busy;
    MenuUI::SetShown(buttonActive, canActivate);
    MenuUI::SetShown(effectActive, canActivate);
    // The chest shakes when it can be opened; the activate button pulses while it can be used.
    MenuUI::SetTrigger(animShake, ready ? kPlay : kStop, ready ? kStop : kPlay);
    MenuUI::SetTrigger(animActive, opening || busy ? kStop : kPlay, opening || busy ? kPlay : kStop);
    if (opening && !ready) MenuUI::SetText(textCountDown, chests->GetRemainingTime(id));
    MenuUI::SetText(textQuick, StrData::GetStr(STR::QUICKOPEN));
}

}  // namespace cargame
