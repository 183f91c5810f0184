#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "foundation/db/Enums.h"
#include "foundation/db/Rows.h"
#include "foundation/items/CommonItemData.h"

namespace cargame {

// The reward tables of the chest kinds, arranged for drawing: per kind, its draw groups in the order of each
// group's first row, each with its rate and the reward items of its rows in list order.
//
// One opening (Roll): every group yields when its rate is 100, otherwise when the rate is at least a number
// drawn from 0 to 99 (so a rate r yields with chance (r + 1) %); a yielding group gives one of its items,
// chosen uniformly. Then every currency item's count moves by a number drawn from -f to +f (f = 256 for
// COIN, 2 for GEM, 5 for POWER, 0 for any other currency) and stops at zero. The drawn items are copies: the
// table keeps its configured counts, so every opening varies around the same base.
class ChestRewardTable {
public:
    static constexpr int RATE_ALWAYS = 100;
    static constexpr int RATE_ROLL_MAX = 100;  // rate draws are 0 .. RATE_ROLL_MAX - 1

    struct Group {
        int group = 0;
        int rate = 0;  // the rate of the group's first row
        std::vector<std::shared_ptr<const CommonItemData>> items;
    };

    // `rows` carry their reward items (commonItem); a row without one gets it built here.
    explicit ChestRewardTable(const std::vector<DBChestReward>& rows);

    // The items of one opening of a chest of kind `id`; empty for a kind without a table.
    std::vector<CommonItemData> Roll(ChestID id, engine::Random& random) const;

    // The draw groups of a kind, in draw order; empty for a kind without a table.
    const std::vector<Group>& GroupsOf(ChestID id) const;

    // Half-width of the random change of a currency amount in one opening.
    static int FluctuationOf(CurrencyID id);

private:
    std::map<ChestID, std::vector<Group>> tables;
};

}  // namespace cargame
