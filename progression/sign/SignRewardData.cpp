/*
 * Turns the running count of signed days into a day of the cycle and hands out that day's gift.
 * The count and the signed mark live in GameData; this class holds only the reward rows. Sign
 * works through CanSign, GetToday and the row lookup, and sets the mark last, which closes the day
 * to further calls.
 */
#include "progression/sign/SignRewardData.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/Reflect.h"
#include "foundation/state/GameData.h"
#include "progression/chests/ChestData.h"
#include "foundation/items/RewardItems.h"

namespace cargame {

SignRewardData::SignRewardData(const GameDB& db, GameData& data, ChestData& chests)
    : data(data), chests(chests), dbSignRewards(db.DBSignRewards) {
    // With the size fixed here, GetSignReward can index the rows after checking the day alone.
    if (dbSignRewards.size() != static_cast<size_t>(DAYS))
        throw engine::ContentError("DBSignRewards: " + std::to_string(dbSignRewards.size()) + " rows, one per day of " +
                                   std::to_string(DAYS) + " expected");
    AttachCommonItems(dbSignRewards);
}

const DBSignReward& SignRewardData::GetSignReward(int day) const {
    if (day < 0 || day >= DAYS) throw std::out_of_range("sign-in day " + std::to_string(day) + " is not 0 to 6");
    return dbSignRewards[static_cast<size_t>(day)];
}

const std::shared_ptr<const CommonItemData>& SignRewardData::GetSignDailyWeekReward(int day) const {
    return GetSignReward(day).commonItem;
}

STR SignRewardData::GetName(int day) const {
    return GetSignReward(day).name;
}

int SignRewardData::GetToday() const {
    // A damaged count below zero still lands on a day of the week.
    const int day = data.GetSignedCount() % DAYS;
    // The remainder keeps the sign of the count: 9 gives day 2, while -3 gives -3 and becomes day
    // 4.
    return day < 0 ? day + DAYS : day;
}

bool SignRewardData::CanSign() const {
    return !data.IsSigned();
}

bool SignRewardData::IsDayCollected(int day) const {
    const int today = GetToday();
    // On day 2, days 0 and 1 count as collected. When the count reaches 7, today is day 0 again
    // and the earlier marks disappear.
    return day < today || (day == today && data.IsSigned());
}

std::vector<CommonItemData> SignRewardData::Sign() {
    std::vector<CommonItemData> received;
    if (!CanSign()) return received;
    const CommonItemData& item = *GetSignDailyWeekReward(GetToday());
    if (item.itemType == ItemType::Chest) {
        // A chest gift opens at once; each one of the day's count is a separate opening.
        for (int i = 0; i < std::max(item.count, 1); ++i) {
            std::vector<CommonItemData> contents = chests.DealRewards(item.chestID);
            received.insert(received.end(), contents.begin(), contents.end());
        }
    } else {
        data.AddCommonItem(item);
        received.push_back(item);
    }
    // Set after the gift is handed out, so an exception on the way leaves the day open.
    data.SetSigned();
    return received;
}

}  // namespace cargame
