#include "progression/lottery/LotteryData.h"

#include <string>

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "foundation/state/GameData.h"

namespace cargame {

LotteryData::LotteryData(const GameDB& db, engine::Random& random) : random(random), dbLotteryList(db.DBLotteryList) {
    if (dbLotteryList.empty()) throw engine::ContentError("DBLotteryList: no lottery slots");
    // A wheel of one slot has no row at the default index; its only slot is then the fallback.
    defaultLottery = &dbLotteryList[dbLotteryList.size() > DEFAULT_LOTTERY ? DEFAULT_LOTTERY : 0];
}

const DBLottery& LotteryData::GetRandomLottery() {
    const int roll = random.Range(GameDB::kLotteryRollMin, GameDB::kLotteryRollMax + 1);
    const DBLottery& won = GetLotteryByRoll(roll);
    engine::Log::Debug("random: " + std::to_string(roll) + "  id: " + std::string(engine::EnumToName(won.chestID)) +
                      "  index: " + std::to_string(won.index));
    return won;
}

const DBLottery& LotteryData::GetLotteryByRoll(int roll) const {
    for (const DBLottery& slot : dbLotteryList)
        if (slot.weightMin <= roll && roll <= slot.weightMax) return slot;
    return *defaultLottery;
}

bool LotteryData::IsLotteryOffered(const GameData& data) {
    // No race today is no completed cycle, although its position in the cycle is 0 as well.
    return data.GetDailyRacingCount() > 0 && data.GetWorldCupIndex() == 0 && !data.IsGeneralChestFull();
}

}  // namespace cargame
