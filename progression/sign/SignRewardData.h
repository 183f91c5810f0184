#pragma once

#include <memory>
#include <vector>

#include "foundation/db/GameDB.h"
#include "foundation/items/CommonItemData.h"

namespace cargame {

class ChestData;
class GameData;

// The sign-in week: one gift per day on which the player collects it, seven days in a cycle. The player's
// count of collected days (raised by the day roll-over at the first start of a later day, when the day before
// was collected) picks today's gift, so missed days pause the cycle rather than reset it.
class SignRewardData {
public:
    static constexpr int DAYS = GameDB::kSignInDays;

    // The database must hold one row per day (engine::ContentError otherwise). `data` and `chests` must
    // outlive this object.
    SignRewardData(const GameDB& db, GameData& data, ChestData& chests);
    SignRewardData(const SignRewardData&) = delete;
    SignRewardData& operator=(const SignRewardData&) = delete;

    // The row of cycle day `day` (0 to 6); another day is an error (std::out_of_range).
    const DBSignReward& GetSignReward(int day) const;
    const std::shared_ptr<const CommonItemData>& GetSignDailyWeekReward(int day) const;
    // The caption key of the day.
    STR GetName(int day) const;

    // Today's day of the cycle: the collected days modulo 7.
    int GetToday() const;
    // Today's gift has not been collected yet.
    bool CanSign() const;
    // The day is shown as collected: an earlier day of the cycle, or today once collected.
    bool IsDayCollected(int day) const;

    // Collects today's gift: a chest is opened at once and its contents added, any other item is added; then
    // today is marked collected. Returns what the player received; empty (and nothing changes) when today's
    // gift was collected already.
    std::vector<CommonItemData> Sign();

private:
    GameData& data;
    ChestData& chests;
    std::vector<DBSignReward> dbSignRewards;
};

}  // namespace cargame
