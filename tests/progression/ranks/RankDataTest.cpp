// The rank ladder: the rank the cups reach, the top of the ladder, the test rank switch, and the one-time gem
// rewards with their collection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "tests/progression/cars/GarageTestSupport.h"

namespace cargame::testing {
namespace {

// Adds nothing to the shared fixture. It gives these tests a suite name of their own.
class RankDataTest : public GarageTest {};

// Turns a missing row into the text "null", so that an expectation can compare it and print it
// without reading through a null pointer.
std::string Name(const DBRank* row) {
    return row ? std::string(engine::EnumToName(row->id)) : std::string("null");
}

// ---- rank from cups

struct CupsCase {
    int cups;
    RankID expected;
};

TEST_F(RankDataTest, ShippedLadderPlacesCupsOnTheirRank) {
    Start();
    // The thresholds that docs/economy.md quotes, and the ends of the ladder.
    const std::vector<CupsCase> cases = {
        {0, RankID::BRONZEi},        {39, RankID::BRONZEi},       {40, RankID::BRONZEii},
        {99, RankID::BRONZEii},      {100, RankID::BRONZEiii},    {179, RankID::BRONZEiii},
        {180, RankID::SILVERi},      {5049, RankID::CHAMPIONiii}, {5050, RankID::LEGENDARYi},
        {7399, RankID::LEGENDARYiv}, {7400, RankID::LEGENDARYv},  {1000000, RankID::LEGENDARYv},
    };
    for (const CupsCase& c : cases) {
        // Asks the table directly for a cup count, so the player's balance stays out of it and
        // needs no change between cases.
        const DBRank* rank = ranks->GetRankByCupCount(c.cups);
        ASSERT_NE(rank, nullptr) << c.cups << " cups";
        EXPECT_EQ(rank->id, c.expected) << c.cups << " cups gave " << Name(rank);
    }
}

TEST_F(RankDataTest, EveryShippedThresholdIsTheFirstCupOfItsRank) {
    Start();
    // One below a threshold is still the rank before; the threshold itself is the rank. NONE is never a rank.
    for (const DBRank& row : db->DBRanks) {
        // NONE is not a rank, and BRONZEi has no rank before it to fall back to, so the check
        // begins at BRONZEii.
        if (row.id <= RankID::BRONZEi) continue;
        // Subtracting one gives the rank before because the ranks are numbered without gaps. For
        // BRONZEii, with its threshold of 40, 39 cups have to give BRONZEi and 40 give BRONZEii.
        const auto below = static_cast<RankID>(static_cast<int>(row.id) - 1);
        SetCups(row.cupCount - 1);
        EXPECT_EQ(Name(ranks->GetCurrentRank()), engine::EnumToName(below)) << row.cupCount - 1 << " cups";
        SetCups(row.cupCount);
        EXPECT_EQ(Name(ranks->GetCurrentRank()), engine::EnumToName(row.id)) << row.cupCount << " cups";
        EXPECT_EQ(ranks->GetCupCount(), row.cupCount);
    }
}

TEST_F(RankDataTest, SharedLowestThresholdResolvesToBronzeNotNone) {
    // Thresholds 0 (NONE), 0 (BRONZEi), 100 (BRONZEii).
    Start(SmallDB());
    // At -10 no threshold is reached, yet the answer is BRONZEi: the table has that row, so it
    // serves as the floor. Past the last threshold of 250 the rank stays BRONZEiii however many
    // cups there are.
    const std::vector<CupsCase> cases = {
        {-10, RankID::BRONZEi},  {0, RankID::BRONZEi},     {99, RankID::BRONZEi},       {100, RankID::BRONZEii},
        {249, RankID::BRONZEii}, {250, RankID::BRONZEiii}, {100000, RankID::BRONZEiii},
    };
    for (const CupsCase& c : cases)
        EXPECT_EQ(Name(ranks->GetRankByCupCount(c.cups)), engine::EnumToName(c.expected)) << c.cups << " cups";
}

// When two rows share a threshold the later one wins, which makes BRONZEii unreachable here: 99
// cups give BRONZEi and 100 go straight to BRONZEiii.
TEST_F(RankDataTest, EqualThresholdsResolveToTheLaterRow) {
    auto small = SmallDB();
    small->DBRanks[3].cupCount = 100;  // BRONZEiii at BRONZEii's threshold
    Start(small);
    EXPECT_EQ(Name(ranks->GetRankByCupCount(99)), "BRONZEi");
    EXPECT_EQ(Name(ranks->GetRankByCupCount(100)), "BRONZEiii");
}

TEST_F(RankDataTest, NoneRowIsNeverThePlayersRank) {
    // Even a NONE row listed after BRONZEi at the same threshold (content the loader would reject) does not
    // take the place of BRONZEi.
    auto small = SmallDB();
    // After the swap NONE is the later of the two rows at 0 cups. The rule that the later row wins
    // would pick it, so NONE has to be left out before that rule applies.
    std::swap(small->DBRanks[0], small->DBRanks[1]);
    Start(small);
    EXPECT_EQ(Name(ranks->GetRankByCupCount(0)), "BRONZEi");
    EXPECT_EQ(Name(ranks->GetCurrentRank()), "BRONZEi");
}

TEST_F(RankDataTest, TableWithoutBronzeHasNoRankBelowItsFirstThreshold) {
    auto small = SmallDB();
    small->DBRanks.erase(small->DBRanks.begin(), small->DBRanks.begin() + 2);  // BRONZEii (100), BRONZEiii
    Start(small);
    // 50 cups lie below the first remaining threshold of 100, and without a BRONZEi row there is
    // no floor, so the result is null and callers have to handle it.
    EXPECT_EQ(ranks->GetRankByCupCount(50), nullptr);
    EXPECT_EQ(ranks->GetCurrentRank(), nullptr);
    // The next rank is null as well, although BRONZEii lies ahead, because there is no current
    // rank to step from. A null next rank therefore does not by itself mean the top, which is why
    // IsMax is checked too.
    EXPECT_EQ(ranks->GetNextRank(), nullptr);
    EXPECT_FALSE(ranks->IsMax());
    // Nothing to stand on: only the cars that need no rank are open, and nothing crashes.
    EXPECT_TRUE(cars->IsUnlocked(CarID::DIBIAOZUIQIANG));
    EXPECT_FALSE(cars->IsUnlocked(CarID::XIEYANG));
    EXPECT_EQ(Name(ranks->GetRankByCupCount(100)), "BRONZEii");
}

// The current rank follows the balance in both directions and no highest rank is kept: 48 cups are
// past the 40 for BRONZEii, and the 38 left after a loss are not.
TEST_F(RankDataTest, CupsLostInRacesWalkTheLadderDown) {
    Start();
    data->AddCurrency(CurrencyID::CUP, 30);
    data->AddCurrency(CurrencyID::CUP, 18);
    EXPECT_EQ(Name(ranks->GetCurrentRank()), "BRONZEii");  // 48 cups
    data->AddCurrency(CurrencyID::CUP, -10);
    EXPECT_EQ(Name(ranks->GetCurrentRank()), "BRONZEi");  // 38 cups
    EXPECT_EQ(ranks->GetCupCount(), 38);
}

// ---- cups after a race

TEST_F(RankDataTest, RaceResultPaysThePlacesCups) {
    // Positions count from 0, so 0 is first place. The daily counter takes gains only: the loss of
    // 10 in last place leaves it at 0.
    struct Case {
        int position;
        int cupsBefore;
        int cupsAfter;
        int dailyCups;
        std::string rankAfter;
    };
    // Shipped race rewards: +30, +18, +8, -10 cups.
    const std::vector<Case> cases = {
        {0, 35, 65, 30, "BRONZEii"}, {1, 22, 40, 18, "BRONZEii"}, {2, 35, 43, 8, "BRONZEii"},
        {3, 45, 35, 0, "BRONZEi"},   {3, 4, 0, 0, "BRONZEi"},
    };
    for (const Case& c : cases) {
        Start();  // a new player each time: nothing was saved
        SetCups(c.cupsBefore);
        // The return value is the cup number of the reward row, not the change in the balance:
        // from 4 cups last place returns -10 although just 4 could be taken.
        EXPECT_EQ(ranks->AddRaceCups(c.position), db->DBGameRewards[static_cast<size_t>(c.position)].cup);
        EXPECT_EQ(ranks->GetCupCount(), c.cupsAfter) << "place " << c.position << " from " << c.cupsBefore;
        EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyCupCount), c.dailyCups) << "place " << c.position;
        EXPECT_EQ(Name(ranks->GetCurrentRank()), c.rankAfter) << "place " << c.position;
    }
}

TEST_F(RankDataTest, RaceCupsAddUpOverTheDayAndAPlaceWithoutRowPaysNothing) {
    Start();
    // The win comes first so that the loss is taken in full: 30 - 10 + 18 leaves 38 cups, while
    // the daily counter adds only the gains, 30 + 18 = 48.
    ranks->AddRaceCups(0);
    ranks->AddRaceCups(3);
    ranks->AddRaceCups(1);
    EXPECT_EQ(ranks->GetCupCount(), 38);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyCupCount), 48);
    // The table has rows for positions 0 to 3. A position on either side of them pays 0 and
    // changes neither the balance nor the daily counter.
    EXPECT_EQ(ranks->AddRaceCups(4), 0);
    EXPECT_EQ(ranks->AddRaceCups(-1), 0);
    EXPECT_EQ(ranks->GetCupCount(), 38);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyCupCount), 48);
}

// ---- next rank and the top

TEST_F(RankDataTest, NextRankAndTopOfTheLadder) {
    Start();
    struct Case {
        RankID current;
        std::string next;
        bool isMax;
    };
    // The cases cover a step within a tier, the step from the last gold rank into diamond, and
    // both sides of the top.
    const std::vector<Case> cases = {
        {RankID::BRONZEi, "BRONZEii", false},
        {RankID::GOLDiii, "DIAMONDi", false},
        {RankID::LEGENDARYiv, "LEGENDARYv", false},
        {RankID::LEGENDARYv, "null", true},
    };
    for (const Case& c : cases) {
        SetCups(Cups(c.current));
        // Confirms the starting rank first, since the two expectations below would mean little
        // from a different one.
        ASSERT_EQ(Name(ranks->GetCurrentRank()), engine::EnumToName(c.current));
        EXPECT_EQ(Name(ranks->GetNextRank()), c.next) << engine::EnumToName(c.current);
        EXPECT_EQ(ranks->IsMax(), c.isMax) << engine::EnumToName(c.current);
    }
}

TEST_F(RankDataTest, RankTestForcesTheRankAndReadsItsThresholdAsCups) {
    DebugSwitches switches;
    switches.RANK_TEST = true;
    switches.testRank = RankID::GOLDii;
    Start(ShippedDB(), switches);
    // A balance of 3 cups would give BRONZEi. With the switch on, the balance is ignored for the
    // rank and for the cup count, which reads as the threshold of GOLDii.
    SetCups(3);
    EXPECT_EQ(Name(ranks->GetCurrentRank()), "GOLDii");
    EXPECT_EQ(ranks->GetCupCount(), Cups(RankID::GOLDii));
    EXPECT_EQ(Name(ranks->GetNextRank()), "GOLDiii");
    // The forced rank unlocks what it unlocks (Seventies needs GOLDii, Miracle DIAMONDi).
    EXPECT_TRUE(cars->IsUnlocked(CarID::QILINGNIANDAI));
    EXPECT_FALSE(cars->IsUnlocked(CarID::QIJI));
}

TEST_F(RankDataTest, RankTestWithARankTheTableLacksFallsBackToTheBalance) {
    DebugSwitches switches;
    switches.RANK_TEST = true;
    switches.testRank = RankID::LEGENDARYv;
    Start(SmallDB(), switches);
    SetCups(120);
    // Only the cup count falls back to the balance. 120 cups would reach BRONZEii in this table,
    // but the rank stays null because the forced one has no row.
    EXPECT_EQ(ranks->GetCurrentRank(), nullptr);
    EXPECT_EQ(ranks->GetCupCount(), 120);
    EXPECT_FALSE(ranks->IsMax());
}

// ---- catalogue lookups

TEST_F(RankDataTest, RowsCarryTheirBadgeAndGemRewardItem) {
    Start();
    // The count includes the NONE row, so there are 26 ranks that can pay a reward.
    ASSERT_EQ(ranks->GetRankCount(), 27);
    for (const DBRank& row : ranks->GetRanks()) {
        ASSERT_NE(row.commonItem, nullptr) << engine::EnumToName(row.id);
        EXPECT_EQ(row.commonItem->itemType, ItemType::Currency);
        EXPECT_EQ(row.commonItem->currencyID, CurrencyID::GEM);
        // The item shown to the player is built from the gem count of its own row, so the two
        // cannot be allowed to differ.
        EXPECT_EQ(row.commonItem->count, row.gemCount);
        EXPECT_EQ(row.commonItem->itemQuality, ItemQualityID::BLUE);
    }
    const DBRank* silver = ranks->GetRankByID(RankID::SILVERii);
    ASSERT_NE(silver, nullptr);
    EXPECT_EQ(silver->cupCount, 280);
    // Levels run on through the tiers: the three bronze ranks come before SILVERi at 4 and
    // SILVERii at 5.
    EXPECT_EQ(ranks->GetLevel(RankID::SILVERii), 5);
    EXPECT_EQ(ranks->GetName(RankID::SILVERii), silver->name);
    EXPECT_EQ(ranks->GetIcon(RankID::SILVERii), silver->icon);
}

TEST_F(RankDataTest, LookupOfARankWithoutRowIsAContentError) {
    Start(SmallDB());
    // Looking up the row of an absent rank gives null, while the getters for a single field throw,
    // as they have no value to return.
    EXPECT_EQ(ranks->GetRankByID(RankID::GOLDi), nullptr);
    EXPECT_THROW(ranks->GetName(RankID::GOLDi), engine::ContentError);
    EXPECT_THROW(ranks->GetLevel(RankID::GOLDi), engine::ContentError);
    EXPECT_THROW(ranks->GetIcon(RankID::GOLDi), engine::ContentError);
}

// ---- one-time rewards

TEST_F(RankDataTest, UnreceivedRewardsAreTheReachedRanksNotCollected) {
    Start();
    struct Case {
        int cups;
        int unreceived;
    };
    // NONE shares BRONZEi's threshold but never counts.
    const std::vector<Case> cases = {{0, 1}, {39, 1}, {40, 2}, {100, 3}, {7399, 25}, {7400, 26}};
    for (const Case& c : cases) {
        SetCups(c.cups);
        EXPECT_EQ(ranks->RewardUnreceivedCount(), c.unreceived) << c.cups << " cups";
    }
}

TEST_F(RankDataTest, RewardIsPaidOnceAndStaysCollectedAfterARestart) {
    Start();
    SetCups(100);
    // Read before collecting, so the checks measure the change and do not depend on how many gems
    // a new player has.
    const int gems = data->GetCurrency(CurrencyID::GEM);
    int notified = 0;
    data->onCurrencyChanged.Add([&] { ++notified; });

    ASSERT_TRUE(ranks->CanReceiveReward(RankID::BRONZEii));
    const auto item = ranks->ReceiveReward(RankID::BRONZEii);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->count, 10);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 10);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(data->IsGotRank(RankID::BRONZEii));
    // 100 cups reach three ranks, and with BRONZEii collected the other two remain on offer.
    EXPECT_EQ(ranks->RewardUnreceivedCount(), 2);

    // A second tap pays nothing.
    EXPECT_FALSE(ranks->CanReceiveReward(RankID::BRONZEii));
    EXPECT_EQ(ranks->ReceiveReward(RankID::BRONZEii), nullptr);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 10);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(LogContains("BRONZEii cannot be collected"));

    // Nor after the game is started again.
    Restart();
    // The cups are set to 100 again so that a refusal now can come only from the saved mark and
    // not from a rank out of reach.
    SetCups(100);
    EXPECT_TRUE(data->IsGotRank(RankID::BRONZEii));
    EXPECT_EQ(ranks->ReceiveReward(RankID::BRONZEii), nullptr);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 10);
    EXPECT_EQ(ranks->RewardUnreceivedCount(), 2);
}

TEST_F(RankDataTest, RewardNotReachedOrNoneIsNotPaid) {
    Start();
    // One cup short of SILVERi, at 179, the reward is refused and no mark is set, so it can still
    // be paid at 180.
    SetCups(Cups(RankID::SILVERi) - 1);
    const int gems = data->GetCurrency(CurrencyID::GEM);
    EXPECT_FALSE(ranks->CanReceiveReward(RankID::SILVERi));
    EXPECT_EQ(ranks->ReceiveReward(RankID::SILVERi), nullptr);
    // The threshold of NONE is 0 and therefore met, so NONE has to be refused by its id and not by
    // its cups.
    EXPECT_FALSE(ranks->CanReceiveReward(RankID::NONE));
    EXPECT_EQ(ranks->ReceiveReward(RankID::NONE), nullptr);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems);
    EXPECT_FALSE(data->IsGotRank(RankID::SILVERi));
    EXPECT_FALSE(data->IsGotRank(RankID::NONE));

    SetCups(Cups(RankID::SILVERi));
    EXPECT_NE(ranks->ReceiveReward(RankID::SILVERi), nullptr);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 15);
}

TEST_F(RankDataTest, RankDroppedBelowOffersNoRewardUntilReachedAgain) {
    Start();
    SetCups(Cups(RankID::BRONZEiii));
    EXPECT_EQ(ranks->RewardUnreceivedCount(), 3);
    // A bad streak: the cups are gone, and so is the offer.
    SetCups(Cups(RankID::BRONZEiii) - 10);
    // At 90 cups the player is back on BRONZEii, so two rewards are left. The offer depends on the
    // present balance, not on the best one reached.
    EXPECT_EQ(ranks->RewardUnreceivedCount(), 2);
    EXPECT_FALSE(ranks->CanReceiveReward(RankID::BRONZEiii));
    EXPECT_EQ(ranks->ReceiveReward(RankID::BRONZEiii), nullptr);
    // The refused attempt must not mark the rank as collected, or the reward would be lost for
    // good when the cups come back.
    EXPECT_FALSE(data->IsGotRank(RankID::BRONZEiii));
    SetCups(Cups(RankID::BRONZEiii));
    EXPECT_TRUE(ranks->CanReceiveReward(RankID::BRONZEiii));
}

TEST_F(RankDataTest, WholeLadderPaysItsGemsOnce) {
    Start();
    SetCups(Cups(RankID::LEGENDARYv));
    const int gems = data->GetCurrency(CurrencyID::GEM);
    // The loop also passes NONE, which is refused and adds nothing. The second pass finds each
    // reward collected, so the total stays that of a single pass.
    for (const DBRank& row : ranks->GetRanks()) ranks->ReceiveReward(row.id);
    for (const DBRank& row : ranks->GetRanks()) ranks->ReceiveReward(row.id);
    // docs/economy.md: 1,985 gems over the ladder.
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 1985);
    EXPECT_EQ(ranks->RewardUnreceivedCount(), 0);
}

}  // namespace
}  // namespace cargame::testing
