/*
 * Plays the chest lottery from the draw through an optional upgrade to the chest entering a slot,
 * and checks gems, slots and counters after each step. Play builds the player and the services on
 * a wheel with a known outcome. The tests then drive one LotteryDraw, which takes gems from the
 * same player state whose chest queue and statistics are read back. An upgrade has to come after
 * Draw and before Take, and each of the two takes effect once per draw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "progression/items/CurrencyData.h"
#include "progression/lottery/LotteryData.h"
#include "progression/lottery/LotteryDraw.h"
#include "tests/progression/missions/PlayerTestSupport.h"

namespace cargame::testing {
namespace {

// The shipped game with a wheel that always wins `kind`, so each test knows its chest. Upgrade prices (gems)
// of the shipped chests: SILVER 20, GOLD 40, EPIC 80, LEGEND 150.
class LotteryDrawTest : public PlayerTest {
protected:
    // Builds a run whose result is known in advance. The fixture database has to be in db before
    // StartGame, because the player state takes its database there, and the services come last
    // because they refer to that state. It can be called again within a test once TearDown and
    // SetUp have run.
    void Play(ChestID kind, int gems) {
        auto fixture = std::make_shared<GameDB>(*RealDB());
        DBLottery slot;
        slot.chestID = kind;
        slot.weightMin = 1;
        slot.weightMax = 99;
        // Both slots carry the same chest, so the winning kind does not depend on which slot the
        // random generator picks.
        fixture->DBLotteryList = {slot, slot};
        fixture->DBLotteryList[1].index = 1;
        db = fixture;
        StartGame();
        data->SetCurrency(CurrencyID::GEM, gems);
        // As the bootstrap does: a chest entering a slot is counted.
        data->onGeneralChestAdded.Add([this](ChestID id) { Chests().UpdateStatistics(id); });
        currencys = std::make_unique<CurrencyData>(*db, *data);
        lottery = std::make_unique<LotteryData>(*db, random);
        draw = std::make_unique<LotteryDraw>(*lottery, *data, *currencys, Chests());
    }

    // The services hold references to the player state and the chest service, so they go first,
    // the draw before the lottery and currency services it was built on. The base class then drops
    // the state itself.
    void TearDown() override {
        draw.reset();
        lottery.reset();
        currencys.reset();
        PlayerTest::TearDown();
    }

    int Gems() const { return data->GetCurrency(CurrencyID::GEM); }
    // Copies the slots into a vector so that a test can compare the whole queue, empty slots
    // included, in one expectation.
    std::vector<ChestID> Queue() const {
        const auto& queue = data->GetGeneralChestQueue();
        return {queue.begin(), queue.end()};
    }

    std::unique_ptr<CurrencyData> currencys;
    std::unique_ptr<LotteryData> lottery;
    std::unique_ptr<LotteryDraw> draw;
};

TEST_F(LotteryDrawTest, NothingIsOfferedBeforeTheDraw) {
    Play(ChestID::GOLD, 100);
    EXPECT_FALSE(draw->IsDrawn());
    EXPECT_EQ(draw->GetLottery(), nullptr);
    EXPECT_EQ(draw->GetLotteryChestID(), ChestID::NONE);
    EXPECT_FALSE(draw->CanUpgrade());
    EXPECT_EQ(draw->UpgradeWithGems(), LotteryUpgradeResult::NotOffered);
    EXPECT_EQ(draw->UpgradeForVideo(), LotteryUpgradeResult::NotOffered);
    EXPECT_FALSE(draw->Take());
    EXPECT_EQ(Gems(), 100);
    // An untouched queue still has four entries, each NONE, so an empty slot is a value and not a
    // missing element.
    EXPECT_EQ(Queue(), (std::vector<ChestID>(4, ChestID::NONE)));
}

TEST_F(LotteryDrawTest, ADrawIsMadeOnce) {
    // The shipped wheel, so a second roll could well land elsewhere.
    StartGame();
    currencys = std::make_unique<CurrencyData>(*db, *data);
    lottery = std::make_unique<LotteryData>(*db, random);
    draw = std::make_unique<LotteryDraw>(*lottery, *data, *currencys, Chests());
    const DBLottery& first = draw->Draw();
    // Comparing addresses shows that the same table row is returned. A fresh roll that landed on
    // another row would fail here even if both rows held the same chest.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(&draw->Draw(), &first);
    EXPECT_EQ(draw->GetLotteryChestID(), first.chestID);
}

TEST_F(LotteryDrawTest, AGoldChestUpgradedWithGemsIsTakenAsEpic) {
    Play(ChestID::GOLD, 100);
    EXPECT_EQ(draw->Draw().chestID, ChestID::GOLD);
    ASSERT_TRUE(draw->CanUpgrade());
    EXPECT_EQ(draw->GetUpgradePrice(), 40);
    EXPECT_EQ(draw->UpgradeWithGems(), LotteryUpgradeResult::Upgraded);
    EXPECT_EQ(Gems(), 60);
    EXPECT_EQ(draw->GetLotteryChestID(), ChestID::EPIC);

    ASSERT_TRUE(draw->Take());
    EXPECT_EQ(Queue(), (std::vector<ChestID>{ChestID::EPIC, ChestID::NONE, ChestID::NONE, ChestID::NONE}));
    // The chest is counted when it enters the slot, under the kind it has by then. The upgrade
    // therefore leaves the gold counter at 0, and the day's counter rises by one chest, not two.
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TotalEpicChestCount), 1);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TotalGoldChestCount), 0);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyChestCount), 1);
}

// Walks the border of the gold price of 40: with 39 gems the upgrade is refused and the 39 remain,
// with 40 it succeeds and leaves 0.
TEST_F(LotteryDrawTest, TheGemPriceMustBeCoveredExactlyEnoughWill) {
    struct Case {
        int gems;
        LotteryUpgradeResult result;
        int gemsAfter;
        ChestID chest;
    };
    for (const Case c : {Case{39, LotteryUpgradeResult::InsufficientGem, 39, ChestID::GOLD},
                         Case{0, LotteryUpgradeResult::InsufficientGem, 0, ChestID::GOLD},
                         Case{40, LotteryUpgradeResult::Upgraded, 0, ChestID::EPIC}}) {
        // Each case needs its own player and data folder, so the fixture is taken down and set up
        // by hand. The last round is cleaned up by the framework's own TearDown.
        TearDown();
        SetUp();
        Play(ChestID::GOLD, c.gems);
        draw->Draw();
        EXPECT_EQ(draw->UpgradeWithGems(), c.result) << c.gems << " gems";
        EXPECT_EQ(Gems(), c.gemsAfter) << c.gems << " gems";
        EXPECT_EQ(draw->GetLotteryChestID(), c.chest) << c.gems << " gems";
    }
}

TEST_F(LotteryDrawTest, ShortOfGemsTheWonChestCanStillBeTakenOrUpgradedByVideo) {
    Play(ChestID::SILVER, 5);
    draw->Draw();
    EXPECT_EQ(draw->UpgradeWithGems(), LotteryUpgradeResult::InsufficientGem);
    // A refusal for lack of gems does not use up the upgrade: 5 gems do not cover the 20 for
    // SILVER, yet the video can still raise the chest to GOLD.
    EXPECT_TRUE(draw->CanUpgrade());
    EXPECT_EQ(draw->UpgradeForVideo(), LotteryUpgradeResult::Upgraded);
    EXPECT_EQ(Gems(), 5);
    EXPECT_EQ(draw->GetLotteryChestID(), ChestID::GOLD);
    ASSERT_TRUE(draw->Take());
    EXPECT_EQ(Queue()[0], ChestID::GOLD);
}

TEST_F(LotteryDrawTest, AnUpgradeIsMadeOncePerDraw) {
    Play(ChestID::SILVER, 500);
    draw->Draw();
    ASSERT_EQ(draw->UpgradeForVideo(), LotteryUpgradeResult::Upgraded);
    EXPECT_FALSE(draw->CanUpgrade());
    // The price drops to 0 once the upgrade is used, although the chest is now GOLD, which would
    // cost 40 in a new draw.
    EXPECT_EQ(draw->GetUpgradePrice(), 0);
    EXPECT_EQ(draw->UpgradeWithGems(), LotteryUpgradeResult::NotOffered);
    EXPECT_EQ(draw->UpgradeForVideo(), LotteryUpgradeResult::NotOffered);
    EXPECT_EQ(Gems(), 500);
    EXPECT_EQ(draw->GetLotteryChestID(), ChestID::GOLD);
}

TEST_F(LotteryDrawTest, EachKindUpgradesToTheNextAndRainbowIsKeptAsItIs) {
    struct Case {
        ChestID won;
        ChestID taken;
        int price;
    };
    for (const Case c : {Case{ChestID::SILVER, ChestID::GOLD, 20}, Case{ChestID::GOLD, ChestID::EPIC, 40},
                         Case{ChestID::EPIC, ChestID::LEGEND, 80}, Case{ChestID::LEGEND, ChestID::RAINBOW, 150},
                         Case{ChestID::RAINBOW, ChestID::RAINBOW, 0}}) {
        TearDown();
        SetUp();
        Play(c.won, 1000);
        draw->Draw();
        EXPECT_EQ(draw->GetUpgradePrice(), c.price);
        // RAINBOW has no next kind, so won and taken are equal in its case: nothing is offered,
        // the price is 0 and the 1000 gems stay.
        const bool upgradable = c.won != c.taken;
        EXPECT_EQ(draw->CanUpgrade(), upgradable);
        EXPECT_EQ(draw->UpgradeWithGems(),
                  upgradable ? LotteryUpgradeResult::Upgraded : LotteryUpgradeResult::NotOffered);
        EXPECT_EQ(Gems(), 1000 - c.price);
        ASSERT_TRUE(draw->Take());
        EXPECT_EQ(Queue()[0], c.taken);
    }
}

TEST_F(LotteryDrawTest, TakingWithoutUpgradeStoresTheWonKindOnce) {
    Play(ChestID::LEGEND, 0);
    // A chest already in the first slot shows that Take fills the next free one and leaves the
    // earlier chest in place.
    data->AddGeneralChest(ChestID::SILVER);
    draw->Draw();
    ASSERT_TRUE(draw->Take());
    EXPECT_FALSE(draw->Take());
    EXPECT_TRUE(draw->IsTaken());
    EXPECT_FALSE(draw->CanUpgrade());
    EXPECT_EQ(Queue(), (std::vector<ChestID>{ChestID::SILVER, ChestID::LEGEND, ChestID::NONE, ChestID::NONE}));
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TotalLegendChestCount), 1);
}

TEST_F(LotteryDrawTest, WithEverySlotFullNoGemsAreSpentAndNothingIsStored) {
    Play(ChestID::GOLD, 100);
    for (int i = 0; i < 4; ++i) data->AddGeneralChest(ChestID::SILVER);
    // Read after the slots are filled, because the listener added in Play counts those four chests
    // too.
    const int dailyChests = data->GetStatisticsValue(StatisticsID::DailyChestCount);
    draw->Draw();
    // The 100 gems would cover the price of 40. The offer is withheld because the chest could not
    // be stored afterwards.
    EXPECT_FALSE(draw->CanUpgrade());
    EXPECT_EQ(draw->UpgradeWithGems(), LotteryUpgradeResult::NotOffered);
    EXPECT_EQ(Gems(), 100);
    EXPECT_FALSE(draw->Take());
    EXPECT_EQ(Queue(), (std::vector<ChestID>(4, ChestID::SILVER)));
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyChestCount), dailyChests);
}

}  // namespace
}  // namespace cargame::testing
