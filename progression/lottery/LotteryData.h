#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "foundation/db/GameDB.h"

namespace cargame {

class GameData;

// The lottery wheel: its slots, each a general chest kind with a range of rolls. A draw rolls a whole number
// from 1 to 99 and wins the first slot whose range holds it.
class LotteryData {
public:
    // The slot won when no range holds the roll.
    static constexpr int DEFAULT_LOTTERY = 1;

    // Draws come from `random` (the game's shared generator unless a test passes its own). An empty wheel is
    // an error of the content (engine::ContentError).
    explicit LotteryData(const GameDB& db, engine::Random& random = engine::Random::Global());
    LotteryData(const LotteryData&) = delete;
    LotteryData& operator=(const LotteryData&) = delete;

    // Rolls and returns the won slot; logs the roll.
    const DBLottery& GetRandomLottery();
    // The slot a roll selects: the first in list order whose weightMin <= roll <= weightMax, else the default.
    const DBLottery& GetLotteryByRoll(int roll) const;
    int GetCount() const { return static_cast<int>(dbLotteryList.size()); }
    const std::vector<DBLottery>& GetLotteryList() const { return dbLotteryList; }

    // The lottery is offered after a race that completes a cycle of WORLD_CUP_COUNT races of the day (the day's
    // race count, already raised for that race, is a whole number of cycles), while a general chest slot is
    // free to take the win.
    static bool IsLotteryOffered(const GameData& data);

    // Highlight steps of the wheel for a draw that stops on cell `stopIndex` of `cellCount`: two full turns,
    // then on to the won cell.
    static int GetWheelSteps(int cellCount, int stopIndex) { return 2 * cellCount + stopIndex + 1; }

private:
    engine::Random& random;
    std::vector<DBLottery> dbLotteryList;
    const DBLottery* defaultLottery = nullptr;
};

}  // namespace cargame
