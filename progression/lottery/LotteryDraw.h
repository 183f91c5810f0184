#pragma once

#include "foundation/db/Enums.h"
#include "foundation/db/Rows.h"

namespace cargame {

class ChestData;
class CurrencyData;
class GameData;
class LotteryData;

enum class LotteryUpgradeResult {
    Upgraded,         // the chest became the next kind
    InsufficientGem,  // the gem price is not covered: nothing changed (the INSUFFICIENT_GEM message)
    NotOffered,       // no draw yet, already upgraded or taken, or no better kind: nothing changed
};

// One offer of the lottery, as the lottery popup runs it: draw once, optionally upgrade the won chest one
// kind (free after a rewarded video, or for the chest's upgrade price in gems), then take it into the general
// chest queue. Each showing of the popup uses a new one.
class LotteryDraw {
public:
    LotteryDraw(LotteryData& lottery, GameData& data, const CurrencyData& currencys, const ChestData& chests);

    // Rolls the wheel. A round is drawn once: later calls return the first result, so the player cannot roll
    // again for a better chest.
    const DBLottery& Draw();
    bool IsDrawn() const { return lottery != nullptr; }
    // The won slot; null before the draw.
    const DBLottery* GetLottery() const { return lottery; }
    // The chest that taking stores: the won kind, or the next one after an upgrade. NONE before the draw.
    ChestID GetLotteryChestID() const { return lotteryChestID; }

    // The upgrade is offered once per draw, before taking, for every kind below the best one (RAINBOW has none
    // above it), and only while a general chest slot is free: gems are never spent on a chest that could not
    // be kept. An upgrade makes the chest the next kind: SILVER → GOLD → EPIC → LEGEND → RAINBOW.
    bool CanUpgrade() const;
    // Gems for the upgrade of the won chest (0 when none is offered).
    int GetUpgradePrice() const;
    // Pays the upgrade price in gems and upgrades.
    LotteryUpgradeResult UpgradeWithGems();
    // Upgrades for free; for a rewarded video watched to the end.
    LotteryUpgradeResult UpgradeForVideo();

    // Puts the chest into the first free general chest slot, once. False when there is nothing to take, it
    // was taken already, or every slot is full (the chest is then not kept).
    bool Take();
    bool IsTaken() const { return taken; }

private:
    void Upgrade();

    LotteryData& lotteryData;
    GameData& data;
    const CurrencyData& currencys;
    const ChestData& chests;
    const DBLottery* lottery = nullptr;
    ChestID lotteryChestID = ChestID::NONE;
    bool upgraded = false;
    bool taken = false;
};

}  // namespace cargame
