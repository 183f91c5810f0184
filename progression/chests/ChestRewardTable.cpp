/*
 * Sorts flat reward rows into draw groups per chest kind at construction and only reads them
 * afterwards. An opening takes two passes: the first picks items group by group, the second varies
 * the currency counts of the copied picks. Both draw from the caller's generator, so group order
 * and skipped draws affect the outcome.
 */
#include "progression/chests/ChestRewardTable.h"

#include <algorithm>
#include <iterator>

#include "foundation/items/RewardItems.h"

namespace cargame {

ChestRewardTable::ChestRewardTable(const std::vector<DBChestReward>& rows) {
    for (const DBChestReward& row : rows) {
        std::vector<Group>& groups = tables[row.id];
        auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.group == row.group; });
        if (found == groups.end()) {
            // Later rows of the group add items, but their rate is ignored. Each new group gets an
            // item at once, so Roll never picks from an empty one.
            groups.push_back(Group{row.group, row.rate, {}});
            found = std::prev(groups.end());
        }
        found->items.push_back(row.commonItem ? row.commonItem : MakeCommonItem(row));
    }
}

std::vector<CommonItemData> ChestRewardTable::Roll(ChestID id, engine::Random& random) const {
    std::vector<CommonItemData> rewards;
    for (const Group& group : GroupsOf(id)) {
        // A rate of 100 short-circuits here and consumes no random number.
        const bool yields = group.rate >= RATE_ALWAYS || group.rate >= random.Range(0, RATE_ROLL_MAX);
        if (!yields) continue;
        const int pick = random.Range(0, static_cast<int>(group.items.size()));
        rewards.push_back(*group.items[static_cast<size_t>(pick)]);
    }
    for (CommonItemData& item : rewards) {
        if (item.itemType != ItemType::Currency) continue;
        // For example, 100 COIN with a draw of -200 would be -100 and is stored as 0.
        const int f = FluctuationOf(item.currencyID);
        if (f == 0) continue;
        // A configured count below the half-width could otherwise come out negative and take from the player.
        item.count = std::max(0, item.count + random.Range(-f, f + 1));
    }
    return rewards;
}

const std::vector<ChestRewardTable::Group>& ChestRewardTable::GroupsOf(ChestID id) const {
    static const std::vector<Group> none;
    const auto found = tables.find(id);
    return found == tables.end() ? none : found->second;
}

int ChestRewardTable::FluctuationOf(CurrencyID id) {
    switch (id) {
        case CurrencyID::COIN:
            return 256;
        case CurrencyID::GEM:
            return 2;
        case CurrencyID::POWER:
            return 5;
        default:
            // Cups and money are exact amounts: a chest that pays cups must not move the rank by chance.
            return 0;
    }
}

}  // namespace cargame
