/*
 * Builds the shared item for a reward row through the row constructor of CommonItemData, so a bad
 * id throws before any item is handed out. The overload is chosen by row type, which lets the one
 * loop in AttachCommonItems serve different lists.
 */
#include "foundation/items/RewardItems.h"

namespace cargame {

std::shared_ptr<const CommonItemData> MakeCommonItem(const DBChestReward& row) {
    return std::make_shared<const CommonItemData>(row.type, row.itemID, row.quality, row.count);
}

// The id is a literal that goes through the same name check as database text, so renaming that
// CurrencyID value would make this throw.
std::shared_ptr<const CommonItemData> MakeCommonItem(const DBRank& row) {
    return std::make_shared<const CommonItemData>(ItemType::Currency, "GEM", ItemQualityID::BLUE, row.gemCount);
}

std::shared_ptr<const CommonItemData> MakeCommonItem(const DBMission& row) {
    return std::make_shared<const CommonItemData>(row.rewardType, row.rewardID, ItemQualityID::BLUE, row.rewardCount);
}

std::shared_ptr<const CommonItemData> MakeCommonItem(const DBSignReward& row) {
    return std::make_shared<const CommonItemData>(row.itemType, row.itemID, ItemQualityID::BLUE, row.count);
}

std::shared_ptr<const CommonItemData> MakeCommonItem(const DBShop& row) {
    return std::make_shared<const CommonItemData>(row.type, row.itemID, ItemQualityID::GREEN, row.count);
}

}  // namespace cargame
