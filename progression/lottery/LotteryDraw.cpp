/*
 * Runs one lottery offer as a small state machine: draw, at most one upgrade, then take. The drawn
 * slot stays fixed in `lottery`, while `lotteryChestID` holds the chest that will be stored and is
 * what an upgrade changes. The flags `upgraded` and `taken` are never reset, so each new offer
 * needs a new object.
 */
#include "progression/lottery/LotteryDraw.h"

#include "foundation/state/GameData.h"
#include "progression/chests/ChestData.h"
#include "progression/items/CurrencyData.h"
#include "progression/lottery/LotteryData.h"

namespace cargame {

LotteryDraw::LotteryDraw(LotteryData& lottery, GameData& data, const CurrencyData& currencys, const ChestData& chests)
    : lotteryData(lottery), data(data), currencys(currencys), chests(chests) {}

const DBLottery& LotteryDraw::Draw() {
    if (!lottery) {
        // Keeps a pointer to the slot returned by the lottery service, which must therefore
        // outlive this draw.
        lottery = &lotteryData.GetRandomLottery();
        lotteryChestID = lottery->chestID;
    }
    return *lottery;
}

bool LotteryDraw::CanUpgrade() const {
    return lottery && !upgraded && !taken && ChestData::CanUpgrade(lotteryChestID) && !data.IsGeneralChestFull();
}

int LotteryDraw::GetUpgradePrice() const {
    return CanUpgrade() ? chests.GetUpgradePrice(lotteryChestID) : 0;
}

LotteryUpgradeResult LotteryDraw::UpgradeWithGems() {
    if (!CanUpgrade()) return LotteryUpgradeResult::NotOffered;
    // Read before upgrading, since afterwards CanUpgrade is false and the price would be 0.
    const int price = GetUpgradePrice();
    // IsEnough only asks and ConsumeCurrency pays; if either refuses, the chest stays as it was.
    if (!currencys.IsEnough(CurrencyID::GEM, price) || !data.ConsumeCurrency(CurrencyID::GEM, price))
        return LotteryUpgradeResult::InsufficientGem;
    Upgrade();
    return LotteryUpgradeResult::Upgraded;
}

LotteryUpgradeResult LotteryDraw::UpgradeForVideo() {
    if (!CanUpgrade()) return LotteryUpgradeResult::NotOffered;
    Upgrade();
    return LotteryUpgradeResult::Upgraded;
}

void LotteryDraw::Upgrade() {
    lotteryChestID = ChestData::GetUpgradedChestID(lotteryChestID);
    upgraded = true;
}

bool LotteryDraw::Take() {
    // A refusal because the slots are full leaves `taken` false, so a later call can still succeed
    // once one is free.
    if (!lottery || taken || data.IsGeneralChestFull()) return false;
    data.AddGeneralChest(lotteryChestID);
    taken = true;
    return true;
}

}  // namespace cargame
