/*
 * Checks how chest reward rows become the contents of an opened chest, using small hand-made
 * tables. Rows go into the table's constructor, GroupsOf shows how they were sorted by chest and
 * group, and Roll draws one opening from the generator passed to it. A group first yields or not
 * by its rate, then gives a single one of its rows, and coin, gem and power amounts shift around
 * the configured count. Generators start from fixed seeds, so a run repeats exactly, but changing
 * the number or order of draws inside Roll changes the sequences these tests see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "progression/chests/ChestRewardTable.h"

namespace cargame {
namespace {

// Fills a row with the item still given as text. The tests read carID, chestID and the like from
// the table's items, so turning itemID into an enum value is left to the code under test.
DBChestReward Row(ChestID id, int group, int rate, ItemType type, std::string itemID, int count,
                  ItemQualityID quality = ItemQualityID::GREEN) {
    DBChestReward row;
    row.id = id;
    row.group = group;
    row.rate = rate;
    row.type = type;
    row.itemID = std::move(itemID);
    row.count = count;
    row.quality = quality;
    return row;
}

// With the default rate of 100 the group yields in every opening, so tests that are not about
// rates can index the rewards directly.
DBChestReward Coin(ChestID id, int group, int count, int rate = 100) {
    return Row(id, group, rate, ItemType::Currency, "COIN", count);
}

// Order follows the list, not the group number: 7 comes before 2. The SILVER row checks that rows
// of another chest kind stay out of GOLD's groups.
TEST(ChestRewardTableTest, GroupsAreDrawnInTheOrderOfTheirFirstRow) {
    // Group 7 comes first in the list, group 2 second; rows of group 7 are interleaved with group 2's row.
    const ChestRewardTable table({
        Row(ChestID::GOLD, 7, 100, ItemType::CarFragment, "RAP", 3),
        Row(ChestID::GOLD, 2, 100, ItemType::Car, "BENMA", 1),
        Row(ChestID::GOLD, 7, 100, ItemType::CarFragment, "QIJI", 3),
        Row(ChestID::SILVER, 1, 100, ItemType::Currency, "GEM", 5),
    });
    const auto& groups = table.GroupsOf(ChestID::GOLD);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].group, 7);
    // Stops the test here if the size is wrong, because the next lines index into the vector.
    ASSERT_EQ(groups[0].items.size(), 2u);
    EXPECT_EQ(groups[0].items[0]->carID, CarID::RAP);
    EXPECT_EQ(groups[0].items[1]->carID, CarID::QIJI);
    EXPECT_EQ(groups[1].group, 2);

    engine::Random random(7);
    // Both groups have rate 100, so two rewards must come out in every opening, in group order.
    // Group 7 may give RAP or QIJI, so only the item type is checked for it, while group 2 has one
    // row and its car is certain.
    for (int i = 0; i < 50; ++i) {
        const auto rewards = table.Roll(ChestID::GOLD, random);
        ASSERT_EQ(rewards.size(), 2u);
        EXPECT_EQ(rewards[0].itemType, ItemType::CarFragment);
        EXPECT_EQ(rewards[1].itemType, ItemType::Car);
        EXPECT_EQ(rewards[1].carID, CarID::BENMA);
    }
}

// The second row has rate 0. If it set the group's rate, an opening would yield only about once in
// a hundred, and the loop of 200 openings would fail almost at once.
TEST(ChestRewardTableTest, OnlyTheFirstRowOfAGroupSetsItsRate) {
    const ChestRewardTable table({
        Row(ChestID::EPIC, 1, 100, ItemType::Currency, "GEM", 5),
        Row(ChestID::EPIC, 1, 0, ItemType::Currency, "POWER", 5),
    });
    EXPECT_EQ(table.GroupsOf(ChestID::EPIC).front().rate, 100);
    engine::Random random(11);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(table.Roll(ChestID::EPIC, random).size(), 1u);
}

// Rate 10 gives an 11 percent chance, so 20000 openings yield about 2200 times. The limits leave
// several standard deviations on both sides, except for 99 and 100, where a single miss is a
// failure.
TEST(ChestRewardTableTest, AGroupYieldsWithChanceOfItsRatePlusOnePercent) {
    struct Case {
        int rate;
        int minYields;  // of 20000 openings
        int maxYields;
    };
    // Expected yields: rate 0 -> 200, 10 -> 2200, 50 -> 10200; 99 and 100 -> every opening.
    const std::vector<Case> cases = {
        {0, 120, 280}, {10, 1950, 2450}, {50, 9800, 10600}, {99, 20000, 20000}, {100, 20000, 20000},
    };
    for (const Case& c : cases) {
        const ChestRewardTable table({Coin(ChestID::LEGEND, 1, 1000, c.rate)});
        // Seeded anew for every case, so one rate's result does not depend on the cases before it.
        engine::Random random(2024);
        int yields = 0;
        // The table has one group, so Roll returns zero or one item and the sizes add up to the
        // number of yields.
        for (int i = 0; i < 20000; ++i) yields += static_cast<int>(table.Roll(ChestID::LEGEND, random).size());
        EXPECT_GE(yields, c.minYields) << "rate " << c.rate;
        EXPECT_LE(yields, c.maxYields) << "rate " << c.rate;
    }
}

// Four rows over 8000 openings give about 2000 each. The limits of 1800 and 2200 lie about five
// standard deviations away, so a skewed choice shows up while normal spread passes.
TEST(ChestRewardTableTest, AYieldingGroupGivesOneOfItsRowsUniformly) {
    const ChestRewardTable table({
        Row(ChestID::SILVER, 1, 100, ItemType::CarFragment, "XIEYANG", 2),
        Row(ChestID::SILVER, 1, 100, ItemType::CarFragment, "ZHUIBU", 2),
        Row(ChestID::SILVER, 1, 100, ItemType::CarFragment, "YEREN", 2),
        Row(ChestID::SILVER, 1, 100, ItemType::CarFragment, "RAP", 2),
    });
    engine::Random random(99);
    std::map<CarID, int> seen;
    for (int i = 0; i < 8000; ++i) {
        const auto rewards = table.Roll(ChestID::SILVER, random);
        ASSERT_EQ(rewards.size(), 1u);
        ++seen[rewards[0].carID];
    }
    // A row that never came up would be absent from the map and so escape the loop below; this
    // count catches it.
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [car, count] : seen) {
        EXPECT_GT(count, 1800) << static_cast<int>(car);
        EXPECT_LT(count, 2200) << static_cast<int>(car);
    }
}

// The count is the middle of the range: 1200 coins with half width 256 pay 944 to 1456, 10 gems
// pay 8 to 12 and 30 power pays 25 to 35.
TEST(ChestRewardTableTest, CurrencyAmountsVaryWithinTheirHalfWidth) {
    struct Case {
        const char* currency;
        int count;
        int halfWidth;
    };
    const std::vector<Case> cases = {{"COIN", 1200, 256}, {"GEM", 10, 2}, {"POWER", 30, 5}};
    for (const Case& c : cases) {
        const ChestRewardTable table({Row(ChestID::GOLD, 1, 100, ItemType::Currency, c.currency, c.count)});
        engine::Random random(5);
        // Both start at the configured count and can only move outwards, so they end as the
        // smallest and largest amounts drawn.
        int low = c.count;
        int high = c.count;
        for (int i = 0; i < 5000; ++i) {
            const int amount = table.Roll(ChestID::GOLD, random).at(0).count;
            low = std::min(low, amount);
            high = std::max(high, amount);
        }
        // Both ends of the range come out, and nothing beyond them.
        EXPECT_EQ(low, c.count - c.halfWidth) << c.currency;
        EXPECT_EQ(high, c.count + c.halfWidth) << c.currency;
        // The table keeps its configured amount.
        EXPECT_EQ(table.GroupsOf(ChestID::GOLD)[0].items[0]->count, c.count) << c.currency;
    }
}

// An amount pushed below zero is paid as zero, and the reward stays in the list: all three groups
// must still appear. One gem with half width 2 could otherwise reach -1.
TEST(ChestRewardTableTest, SmallAmountsNeverGoBelowZero) {
    const ChestRewardTable table({
        Coin(ChestID::FREE, 1, 10),
        Row(ChestID::FREE, 2, 100, ItemType::Currency, "GEM", 1),
        Row(ChestID::FREE, 3, 100, ItemType::Currency, "POWER", 0),
    });
    engine::Random random(31);
    int zeroCoins = 0;
    for (int i = 0; i < 3000; ++i) {
        const auto rewards = table.Roll(ChestID::FREE, random);
        ASSERT_EQ(rewards.size(), 3u);
        for (const CommonItemData& item : rewards) EXPECT_GE(item.count, 0);
        if (rewards[0].count == 0) ++zeroCoins;
    }
    // About 247 of 513 equally likely changes take 10 coins to zero or below: those openings pay zero.
    EXPECT_GT(zeroCoins, 1000);
}

// Only the last three groups are checked, since the 500 coins of the first one do vary. Cups are
// currency too, but their half width is 0.
TEST(ChestRewardTableTest, CupsAndNonCurrencyItemsKeepTheirCount) {
    const ChestRewardTable table({
        Coin(ChestID::RAINBOW, 1, 500),
        Row(ChestID::RAINBOW, 2, 100, ItemType::Currency, "CUP", 7),
        Row(ChestID::RAINBOW, 3, 100, ItemType::CarFragment, "FUKUA", 12, ItemQualityID::PURPLE),
        Row(ChestID::RAINBOW, 4, 100, ItemType::Chest, "GOLD", 1),
    });
    engine::Random random(8);
    for (int i = 0; i < 300; ++i) {
        const auto rewards = table.Roll(ChestID::RAINBOW, random);
        ASSERT_EQ(rewards.size(), 4u);
        EXPECT_EQ(rewards[1].count, 7);
        EXPECT_EQ(rewards[2].count, 12);
        EXPECT_EQ(rewards[2].itemQuality, ItemQualityID::PURPLE);
        EXPECT_EQ(rewards[3].chestID, ChestID::GOLD);
        EXPECT_EQ(rewards[3].count, 1);
    }
}

// The rate of 40 makes some openings longer than others, so the comparison covers the yield
// decision, the row choice and the amounts together.
TEST(ChestRewardTableTest, TheSameSeedGivesTheSameOpenings) {
    const ChestRewardTable table({
        Coin(ChestID::GOLD, 1, 1200),
        Row(ChestID::GOLD, 2, 100, ItemType::CarFragment, "RAP", 5),
        Row(ChestID::GOLD, 2, 100, ItemType::CarFragment, "QIJI", 5),
        Row(ChestID::GOLD, 3, 40, ItemType::Currency, "GEM", 10),
    });
    const auto openings = [&](uint64_t seed) {
        // A new generator per call makes both runs with seed 77 start from the same point; a
        // shared one would carry on where the first run ended.
        engine::Random random(seed);
        std::vector<std::vector<CommonItemData>> all;
        for (int i = 0; i < 40; ++i) all.push_back(table.Roll(ChestID::GOLD, random));
        return all;
    };
    EXPECT_EQ(openings(77), openings(77));
    EXPECT_NE(openings(77), openings(78));
}

// A kind that has no rows, NONE included, gives an empty result rather than an error, so callers
// may ask for any kind.
TEST(ChestRewardTableTest, AKindWithoutRowsGivesNothing) {
    const ChestRewardTable table({Coin(ChestID::GOLD, 1, 100)});
    engine::Random random(1);
    EXPECT_TRUE(table.Roll(ChestID::EPIC, random).empty());
    EXPECT_TRUE(table.Roll(ChestID::NONE, random).empty());
    EXPECT_TRUE(table.GroupsOf(ChestID::EPIC).empty());
}

TEST(ChestRewardTableTest, HalfWidthsByCurrency) {
    EXPECT_EQ(ChestRewardTable::FluctuationOf(CurrencyID::COIN), 256);
    EXPECT_EQ(ChestRewardTable::FluctuationOf(CurrencyID::GEM), 2);
    EXPECT_EQ(ChestRewardTable::FluctuationOf(CurrencyID::POWER), 5);
    EXPECT_EQ(ChestRewardTable::FluctuationOf(CurrencyID::CUP), 0);
    EXPECT_EQ(ChestRewardTable::FluctuationOf(CurrencyID::MONEY), 0);
}

}  // namespace
}  // namespace cargame
