/*
 * Fills one row of the player ranking, either as a bare separator or as a full entry. Init finds
 * the parts and attaches the nested item components, and InitValue can then be called again with
 * new data. The nested items receive their own small data objects, and the rank badge is worked
 * out from the entry's cups. The row's owner must set selfNickname before InitValue, which reads
 * it while filling the name.
 */
#include "frontend/rank/ItemRankingPlayer.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "frontend/rank/ItemRankIcon.h"
#include "progression/ranks/RankData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemRankingPlayer);

using engine::GameObject;
namespace paths = ui::Item_Ranking_Player;

namespace {

const engine::Color kOwnName(120 / 255.0f, 206 / 255.0f, 255 / 255.0f, 1);
const engine::Color kOtherName(71 / 255.0f, 222 / 255.0f, 252 / 255.0f, 1);

}  // namespace

void ItemRankingPlayer::Init(GameObject* item) {
    infoRoot = UIUtils::getChildObject(item, paths::Root_Info);
    lineRoot = UIUtils::getChildObject(item, paths::Root_Line);
    textName = UIUtils::getComponent<engine::Text>(item, paths::Root_Info_Text_Name);
    imageBGDefault = UIUtils::getChildObject(item, paths::Root_Info_Image_BG_Default);
    imageBGMine = UIUtils::getChildObject(item, paths::Root_Info_Image_BG_Mine);
    itemRank = UIUtils::addComponent<ItemBase>(item, paths::Root_Info_Item_Base_Rank);
    itemCup = UIUtils::addComponent<ItemBase>(item, paths::Root_Info_Item_Base_Cup);
    itemIcon = UIUtils::addComponent<ItemRankIcon>(item, paths::Root_Info_Item_RankIcon);
    groupRoot = UIUtils::getComponent<engine::CanvasGroup>(item, paths::Root);
}

void ItemRankingPlayer::InitValue(const ScreenData* data) {
    const Data& value = DataAs<Data>(data);
    // Exactly one of the two roots is switched on, so a row can change between separator and
    // entry. A separator needs nothing further.
    MenuUI::SetShown(infoRoot, !value.isLine);
    MenuUI::SetShown(lineRoot, value.isLine);
    if (value.isLine) return;
    MenuUI::SetShown(imageBGMine, value.isMine);
    MenuUI::SetShown(imageBGDefault, !value.isMine);
    if (textName) {
        // The local name wins on the own row over the one in the ranking data; an unset one falls
        // back to that data.
        textName->SetText(value.isMine && !selfNickname.empty() ? selfNickname : value.nickname);
        textName->color = value.isMine ? kOwnName : kOtherName;
    }
    if (const RankData* ranks = MyGame::ranks; ranks && itemIcon) {
        // When no rank matches the cups, the badge is left as it was.
        if (const DBRank* rank = ranks->GetRankByCupCount(value.point)) {
            const ItemRankIcon::Data badge(rank->id);
            itemIcon->InitValue(&badge);
        }
    }
    if (itemRank) {
        const SpriteManager* sprites = SpriteManager::Instance();
        // The marker is capped while the text keeps the true position: place 2 uses "rank2", place
        // 27 uses "rank4" with the number 27. Places below 1 use "rank1".
        const int marker = std::clamp(value.rank, 1, DEFAULT_BG_INDEX);
        const ItemBase::Data position(sprites ? sprites->GetSprite("rank" + std::to_string(marker)) : nullptr,
                                      std::to_string(value.rank), "", false);
        itemRank->InitValue(&position);
    }
    if (itemCup) {
        const ItemBase::Data cups(nullptr, std::to_string(value.point), "");
        itemCup->InitValue(&cups);
    }
}

}  // namespace cargame
