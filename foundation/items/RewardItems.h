#pragma once

#include <memory>
#include <vector>

#include "foundation/db/Rows.h"
#include "foundation/items/CommonItemData.h"

namespace cargame {

// The reward item of each kind of reward row, as the owning service builds it at its creation:
//   chest reward: `type`, `itemID`, `count`, the row's quality;   rank: GEM × `gemCount`, BLUE;
//   mission: `rewardType`, `rewardID`, `rewardCount`, BLUE;      sign-in day: `itemType`, `itemID`, `count`, BLUE;
//   shop: `type`, `itemID`, `count`, GREEN.
// A row whose id names no item throws engine::ContentError.
std::shared_ptr<const CommonItemData> MakeCommonItem(const DBChestReward& row);
std::shared_ptr<const CommonItemData> MakeCommonItem(const DBRank& row);
std::shared_ptr<const CommonItemData> MakeCommonItem(const DBMission& row);
std::shared_ptr<const CommonItemData> MakeCommonItem(const DBSignReward& row);
std::shared_ptr<const CommonItemData> MakeCommonItem(const DBShop& row);

// Sets `commonItem` of every row of the list (the service's own copy of the rows, or the database's).
template <class Row>
void AttachCommonItems(std::vector<Row>& rows) {
    for (Row& row : rows) row.commonItem = MakeCommonItem(row);
}

}  // namespace cargame
