/*
 * Rolls are matched against inclusive weight ranges, and these tests pin that mapping, its
 * fallback slot, the random draw on top of it and the rule for offering the wheel. A draw takes
 * one number from the generator and hands it to the same lookup that GetLotteryByRoll exposes, so
 * a twin generator with the same seed predicts each result. The offer depends on the player's
 * daily race counter and on free chest slots, so those tests run on a started game from
 * PlayerTest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "progression/lottery/LotteryData.h"
#include "tests/progression/missions/PlayerTestSupport.h"

namespace cargame::testing {
namespace {

// Both bounds belong to the slot: with 1-40 and 41-70, roll 40 is the first slot's and 41 the
// second's.
DBLottery Slot(int index, ChestID chest, int weightMin, int weightMax) {
    DBLottery slot;
    slot.index = index;
    slot.chestID = chest;
    slot.weightMin = weightMin;
    slot.weightMax = weightMax;
    return slot;
}

// Just the lottery table is filled, so what these wheels do depends on the given slots and their
// order.
GameDB WheelOf(std::vector<DBLottery> slots) {
    GameDB db;
    db.DBLotteryList = std::move(slots);
    return db;
}

// Each slot is tried at its first and last roll, so a bound that is off by one, or treated as
// exclusive, fails here.
TEST(LotteryDataTest, RollsAtTheEdgesOfTheShippedRangesPickTheirSlot) {
    // The shipped wheel: SILVER 1-20, GOLD 21-34, SILVER 35-52, EPIC 53-58, SILVER 59-75, GOLD 76-89,
    // EPIC 90-94, LEGEND 95-97, RAINBOW 98-99.
    const LotteryData lottery(*RealDB());
    struct Case {
        int roll;
        int index;
        ChestID chest;
    };
    const Case cases[] = {
        {1, 0, ChestID::SILVER},   {20, 0, ChestID::SILVER},  {21, 1, ChestID::GOLD},   {34, 1, ChestID::GOLD},
        {35, 2, ChestID::SILVER},  {52, 2, ChestID::SILVER},  {53, 3, ChestID::EPIC},   {58, 3, ChestID::EPIC},
        {59, 4, ChestID::SILVER},  {75, 4, ChestID::SILVER},  {76, 5, ChestID::GOLD},   {89, 5, ChestID::GOLD},
        {90, 6, ChestID::EPIC},    {94, 6, ChestID::EPIC},    {95, 7, ChestID::LEGEND}, {97, 7, ChestID::LEGEND},
        {98, 8, ChestID::RAINBOW}, {99, 8, ChestID::RAINBOW},
    };
    for (const Case& c : cases) {
        const DBLottery& slot = lottery.GetLotteryByRoll(c.roll);
        EXPECT_EQ(slot.index, c.index) << "roll " << c.roll;
        EXPECT_EQ(slot.chestID, c.chest) << "roll " << c.roll;
    }
    EXPECT_EQ(lottery.GetCount(), 9);
}

TEST(LotteryDataTest, ARollNoSlotHoldsWinsTheDefaultSlot) {
    const LotteryData lottery(
        WheelOf({Slot(0, ChestID::SILVER, 1, 40), Slot(1, ChestID::GOLD, 41, 70), Slot(2, ChestID::EPIC, 71, 98)}));
    // The last range ends at 98, so 99 matches nothing and falls back to slot 1, the GOLD one.
    EXPECT_EQ(lottery.GetLotteryByRoll(99).index, LotteryData::DEFAULT_LOTTERY);
    EXPECT_EQ(lottery.GetLotteryByRoll(99).chestID, ChestID::GOLD);
    EXPECT_EQ(lottery.GetLotteryByRoll(98).chestID, ChestID::EPIC);
    // A roll below the first range falls back too, to slot 1 and not to the nearest slot, 0.
    EXPECT_EQ(lottery.GetLotteryByRoll(0).index, 1);
}

TEST(LotteryDataTest, OverlappingRangesGoToTheFirstSlotInListOrder) {
    const LotteryData lottery(WheelOf({Slot(0, ChestID::SILVER, 1, 50), Slot(1, ChestID::GOLD, 40, 99)}));
    // 45 lies in both 1-50 and 40-99, and list order decides; 51 is past the first range, so the
    // second slot gets it.
    EXPECT_EQ(lottery.GetLotteryByRoll(45).index, 0);
    EXPECT_EQ(lottery.GetLotteryByRoll(51).index, 1);
}

TEST(LotteryDataTest, AWheelOfOneSlotFallsBackToIt) {
    // This wheel has no slot 1 to fall back to, so a missed roll must still end on a slot that
    // exists.
    const LotteryData lottery(WheelOf({Slot(0, ChestID::LEGEND, 1, 50)}));
    EXPECT_EQ(lottery.GetLotteryByRoll(77).chestID, ChestID::LEGEND);
}

TEST(LotteryDataTest, AnEmptyWheelIsAContentError) {
    EXPECT_THROW(LotteryData(WheelOf({})), engine::ContentError);
}

TEST(LotteryDataTest, DrawsRollOneToNinetyNineFromTheGivenGenerator) {
    // A wheel of 99 one-roll slots shows every roll as the won slot's index.
    std::vector<DBLottery> slots;
    for (int roll = 1; roll <= 99; ++roll) slots.push_back(Slot(roll, ChestID::SILVER, roll, roll));
    const GameDB db = WheelOf(slots);

    // Equal seeds give equal sequences. The second generator stays in step just as long as each
    // draw takes exactly one number from the first.
    engine::Random random(7);
    engine::Random same(7);
    LotteryData lottery(db, random);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        // The upper bound of Range is excluded, so this gives 1 to 99.
        const int expected = same.Range(1, 100);
        const int roll = lottery.GetRandomLottery().index;
        ASSERT_EQ(roll, expected);
        seen.insert(roll);
    }
    // Both ends come out, and nothing beyond them.
    EXPECT_EQ(seen.size(), 99u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 99);
}

TEST(LotteryDataTest, ADrawLogsItsRollChestAndSlot) {
    engine::Random random(11);
    engine::Random same(11);
    LotteryData lottery(*RealDB(), random);
    std::vector<std::string> lines;
    // A developer's line: below the default level, so it shows only when asked for.
    engine::Log::SetMinLevel(engine::LogLevel::Debug);
    engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    const DBLottery& won = lottery.GetRandomLottery();
    // The sink writes into the local vector, so it must be removed before the test returns; later
    // log lines would otherwise reach a dead object.
    engine::Log::SetSink(nullptr);
    engine::Log::SetMinLevel(engine::LogLevel::Info);

    // The twin generator gives back the roll that the draw used, which the returned slot does not
    // tell.
    const int roll = same.Range(1, 100);
    EXPECT_EQ(won.index, lottery.GetLotteryByRoll(roll).index);
    const std::string expected = "random: " + std::to_string(roll) +
                                 "  id: " + std::string(engine::EnumToName(won.chestID)) +
                                 "  index: " + std::to_string(won.index);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

TEST(LotteryDataTest, TheWheelTurnsTwiceThenStopsOnTheWonCell) {
    // Steps are two full turns plus the cells up to and including the won one: 2 * 8 + 3 + 1 = 20.
    EXPECT_EQ(LotteryData::GetWheelSteps(8, 3), 20);  // cells 0-7, 0-7, 0-3
    EXPECT_EQ(LotteryData::GetWheelSteps(9, 0), 19);
    EXPECT_EQ(LotteryData::GetWheelSteps(9, 8), 27);
}

// The day's races come in cycles of WORLD_CUP_COUNT (3 in the shipped constants).
class LotteryCycleTest : public PlayerTest {};

// Zero is a multiple of three as well, so a day without races needs its own refusal. Races 3 and 6
// bring the offer, while 1, 2, 4, 5 and 7 do not.
TEST_F(LotteryCycleTest, OfferedAfterEveryThirdRaceOfTheDay) {
    StartGame();
    EXPECT_FALSE(LotteryData::IsLotteryOffered(*data));  // no race yet today
    std::vector<int> offeredAfter;
    for (int race = 1; race <= 7; ++race) {
        data->UpdateStatistics(StatisticsID::DailyRacingCount);
        if (LotteryData::IsLotteryOffered(*data)) offeredAfter.push_back(race);
    }
    EXPECT_EQ(offeredAfter, (std::vector<int>{3, 6}));
}

TEST_F(LotteryCycleTest, NotOfferedWhileEveryChestSlotIsFull) {
    StartGame();
    for (int i = 0; i < 4; ++i) data->AddGeneralChest(ChestID::SILVER);
    // Three races would bring the offer, so the full chest slots are the sole reason for the
    // refusal below.
    data->UpdateStatistics(StatisticsID::DailyRacingCount, 3);
    EXPECT_FALSE(LotteryData::IsLotteryOffered(*data));
    data->ResetGeneralChest(2);
    EXPECT_TRUE(LotteryData::IsLotteryOffered(*data));
}

TEST_F(LotteryCycleTest, ANewDayStartsANewCycle) {
    StartGame();
    // Two races are left over from the first day. If they carried over, the next race would be the
    // third and would wrongly bring the offer.
    data->UpdateStatistics(StatisticsID::DailyRacingCount, 2);
    Restart(Day(2));
    data->UpdateStatistics(StatisticsID::DailyRacingCount);
    EXPECT_FALSE(LotteryData::IsLotteryOffered(*data));  // the first race of the new day
    // A given value raises the counter to that number and is not added to it: 1 becomes 3 here,
    // not 4.
    data->UpdateStatistics(StatisticsID::DailyRacingCount, 3);
    EXPECT_TRUE(LotteryData::IsLotteryOffered(*data));
}

}  // namespace
}  // namespace cargame::testing
