/*
 * Shows one rank of the reward ladder and passes presses of its collect button on to the owner.
 * InitValue compares the player's cups, current rank and collected rewards with this rank, and
 * derives from them which of the marks are visible. Nothing here changes the player's state: the
 * button hands the id to onButtonGet, and the owner calls InitValue again to show the result.
 */
#include "frontend/rank/ItemRankingReward.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "frontend/rank/ItemRankIcon.h"
#include "progression/ranks/RankData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemRankingReward);

using engine::GameObject;
namespace paths = ui::Item_Ranking_Reward;

namespace {

void ShowCount(ItemBase* item, int count) {
    if (!item) return;
    const ItemBase::Data data(nullptr, std::to_string(count), "");
    item->InitValue(&data);
}

}  // namespace

// Looks up the parts and sets the fixed labels once; everything that depends on the rank is left
// to InitValue.
void ItemRankingReward::Init(GameObject* item) {
    itemIcon = UIUtils::addComponent<ItemRankIcon>(item, paths::Root_Item_RankIcon);
    itemCup = UIUtils::addComponent<ItemBase>(item, paths::Root_Item_Base_Cup);
    itemGem = UIUtils::addComponent<ItemBase>(item, paths::Root_Item_Base_Gem);
    imageGot = UIUtils::getChildObject(item, paths::Root_Image_Got);
    imageBG0 = UIUtils::getChildObject(item, paths::Root_Image_BG_0);
    imageBG1 = UIUtils::getChildObject(item, paths::Root_Image_BG_1);
    imageCurrent = UIUtils::getChildObject(item, paths::Root_Image_Current);
    imageLock = UIUtils::getChildObject(item, paths::Root_Image_Lock);
    textNext = UIUtils::getComponent<engine::Text>(item, paths::Root_Text_Next);
    textName = UIUtils::getComponent<engine::Text>(item, paths::Root_Text_Name);
    buttonGet = UIUtils::getComponent<engine::Button>(item, paths::Root_Button_Get);
    groupRoot = UIUtils::getComponent<engine::CanvasGroup>(item, paths::Root);
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, paths::Root_Button_Get_Text),
                    StrData::GetStr(STR::COLLECT));
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, paths::Root_Image_Got_Text), StrData::GetStr(STR::GOT));
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, paths::Root_Image_Current_Tag_Text),
                    StrData::GetStr(STR::RANK_YOURS));
    MenuUI::OnClick(buttonGet, [this] {
        MenuUI::PlayButtonSound();
        // The id is read at the press, so a row refilled with another rank reports the new one.
        // Without a handler the press only makes its sound.
        if (onButtonGet) onButtonGet(id);
    });
}

void ItemRankingReward::InitValue(const ScreenData* data) {
    const Data& value = DataAs<Data>(data);
    // Stored before the early return, so the row knows its rank even when there is no data to draw
    // it.
    id = value.id;
    const RankData* ranks = MyGame::ranks;
    const GameData* state = MyGame::data;
    const DBRank* row = ranks ? ranks->GetRankByID(id) : nullptr;
    if (!row || !state) return;
    const int cups = ranks->GetCupCount();
    const DBRank* current = ranks->GetCurrentRank();
    const bool got = state->IsGotRank(id);
    const bool reached = cups >= row->cupCount;
    // Ranks follow each other by enum value, so the next one is the current id plus one. A player
    // without a current rank has no next row.
    const bool next = !got && current && static_cast<int>(id) == static_cast<int>(current->id) + 1;

    // Even rows use the first background and odd rows the second.
    MenuUI::SetShown(imageBG0, value.index % 2 == 0);
    MenuUI::SetShown(imageBG1, value.index % 2 != 0);
    MenuUI::SetShown(imageCurrent, current && current->id == id);
    if (itemIcon) {
        const ItemRankIcon::Data badge(id);
        itemIcon->InitValue(&badge);
    }
    MenuUI::SetText(textName, StrData::GetStr(ranks->GetName(id)));
    ShowCount(itemCup, row->cupCount);
    ShowCount(itemGem, row->gemCount);
    MenuUI::SetShown(imageGot, got);
    if (textNext) {
        MenuUI::SetShown(textNext->gameObject(), next);
        // With 250 cups and a rank at 300 the text tells 50.
        if (next) MenuUI::SetText(textNext, StrData::GetStr(STR::NEXT_RANK, row->cupCount - cups));
    }
    // Take 250 cups and a current rank at 200. That rank offers the button until collected, the
    // next at 300 shows the missing cups, and one at 400 shows the lock. A collected rank shows
    // neither button nor lock.
    MenuUI::SetShown(buttonGet, !got && reached);
    MenuUI::SetShown(imageLock, !got && !reached && !next);
}

}  // namespace cargame
